// What harvell-cli needs of the operating system's console.
#pragma once

#include <cstdio>

namespace harvell::cli {

bool is_terminal(std::FILE* stream);

}  // namespace harvell::cli
