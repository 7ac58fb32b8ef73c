// One write on the cartridge bus, as the reader's write-byte command makes it. The chip commands
// are lists of them (device/flash_data.h).
#pragma once

#include <cstdint>

namespace harvell {

struct BusCycle {
    std::uint32_t address;
    std::uint8_t value;
};

}  // namespace harvell
