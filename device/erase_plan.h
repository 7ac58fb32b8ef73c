// Which flash sectors an image of a given size needs erased: small images erase only the sectors
// they cover; from 1 MiB up the whole first chip, and past 2 MiB both chips, sector by sector in
// pairs so that the chips erase at once. The area a flash covers (device/flash_plan.h).
#pragma once

#include "device/flash_ops.h"

#include <cstdint>
#include <vector>

namespace harvell {

enum class EraseUnit {
    sector,  // erase_sector(i): sector i of sector_map (the erase plan's are the first chip's)
    pair,    // erase_sector_pair(i): sector i of both chips
};

struct ErasePlan {
    EraseUnit unit;
    int steps;  // steps 0 .. steps-1, in that order
};

// `image_size` is 1 .. 0x400000 bytes.
ErasePlan erase_plan(std::uint32_t image_size);

// The sectors `plan` erases, cartridge addresses ascending.
std::vector<FlashSector> erased_sectors(const ErasePlan& plan);

}  // namespace harvell
