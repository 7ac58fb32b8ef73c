// The operating system's platform for a test program: where a program's main() makes one and
// hands it down, a test's cases share this one.
#pragma once

#include "device/platform.h"

#include <memory>

namespace harvell::test {

inline Platform& os_platform()
{
    static const std::unique_ptr<Platform> platform = make_system_platform();
    return *platform;
}

}  // namespace harvell::test
