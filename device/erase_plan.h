// Which flash sectors an image of a given size needs erased, each step's erase, and the progress
// each step reports. Small images erase only the sectors they cover; from 1 MiB up the whole
// first chip, and past 2 MiB both chips, sector by sector in pairs so that the chips erase at
// once.
#pragma once

#include "device/flash_ops.h"

#include <cstdint>
#include <vector>

namespace harvell {

enum class EraseUnit {
    sector,  // erase_sector(i): sector i of the first chip
    pair,    // erase_sector_pair(i): sector i of both chips
};

struct ErasePlan {
    EraseUnit unit;
    int steps;  // steps 0 .. steps-1, in that order
};

struct EraseProgress {
    int done;
    int total;
};

// `image_size` is 1 .. 0x400000 bytes.
ErasePlan erase_plan(std::uint32_t image_size);

// The sectors `plan` erases, cartridge addresses ascending.
std::vector<FlashSector> erased_sectors(const ErasePlan& plan);

// Erases step `step` of `plan` (FlashOps::erase_sector or erase_sector_pair).
EraseOutcome erase_step(FlashOps& ops, const ErasePlan& plan, int step);

// The progress reported after step `step` of `plan`: the index of the step just done out of
// the step count for sectors; twice the pair index out of the 70 sectors of both chips for pairs.
EraseProgress erase_step_progress(const ErasePlan& plan, int step);

}  // namespace harvell
