// Set by the command-line option "-check": the Flash job then reads the cartridge back after
// writing it and compares. Written once at start-up, before any worker thread exists.
#pragma once

namespace harvell {

extern int check_flag;

}  // namespace harvell
