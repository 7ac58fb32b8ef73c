// What harvell-cli needs of the operating system's console.
#pragma once

#include <cstdio>

namespace harvell::cli {

bool is_terminal(std::FILE* stream);

// A reader of the output that goes away (`harvell-cli flash FILE | head -3`) must not end the
// program half-way through a job: writes to it then fail, and fail quietly.
void ignore_closed_output();

}  // namespace harvell::cli
