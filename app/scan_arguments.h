// The program's own command-line option, read before Qt sees the arguments.
#pragma once

namespace harvell {

// True when one argument after the program name is exactly "-check" or "--check" (the CLI's
// spelling): Flash then reads the cartridge back and compares. Walks the vector up to its
// terminating null pointer; argc is not consulted.
bool scan_arguments(int argc, char* argv[]);

}  // namespace harvell
