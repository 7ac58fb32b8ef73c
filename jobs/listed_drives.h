// The drives the user lists in HARVELL_DRIVES, for a front end to hand to its session.
#pragma once

#include "device/platform.h"

#include <vector>

namespace harvell {

// Directories separated by ':' (on Windows by ';'), each taken as a removable drive labelled
// with the directory's own name; none when the variable is unset.
std::vector<Drive> drives_listed_in_environment();

}  // namespace harvell
