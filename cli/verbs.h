// One entry function per harvell-cli command. Each returns the process's exit code.
#pragma once

namespace harvell::cli {

struct Invocation;

int info_verb(const Invocation& call);
int dump_verb(const Invocation& call);
int flash_verb(const Invocation& call);

}  // namespace harvell::cli
