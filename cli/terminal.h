// What harvell-cli needs of the operating system's console.
#pragma once

#include <cstdio>

namespace harvell::cli {

bool is_terminal(std::FILE* stream);

// A stream whose output goes nowhere (null when it cannot be opened).
std::FILE* null_stream();

}  // namespace harvell::cli
