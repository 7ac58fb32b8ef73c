#include "app/scan_arguments.h"

#include <cstring>

namespace harvell {

bool scan_arguments(int /*argc*/, char* argv[])
{
    // An empty vector (no program name) ends at element 0; stepping past it would read beyond
    // the terminator.
    if (argv == nullptr || argv[0] == nullptr)
        return false;
    bool check = false;
    for (char** arg = argv + 1; *arg != nullptr; ++arg) {
        if (std::strcmp(*arg, "-check") == 0 || std::strcmp(*arg, "--check") == 0)
            check = true;
    }
    return check;
}

}  // namespace harvell
