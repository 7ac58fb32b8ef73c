// The program's own command-line option, read before Qt sees the arguments.
#pragma once

namespace harvell {

// Sets the check flag when one argument after the program name is exactly "-check".
// Walks the vector up to its terminating null pointer; argc is not consulted.
void scan_arguments(int argc, char* argv[]);

}  // namespace harvell
