#include "device/erase_plan.h"

namespace harvell {

ErasePlan erase_plan(std::uint32_t image_size)
{
    // The first 16 sectors are 64 KiB each, so up to 1 MiB the sector count doubles with
    // the image size, starting from 128 KiB.
    if (image_size <= 0x20000)
        return {EraseUnit::sector, 2};
    if (image_size <= 0x40000)
        return {EraseUnit::sector, 4};
    if (image_size <= 0x80000)
        return {EraseUnit::sector, 8};
    if (image_size <= 0x100000)
        return {EraseUnit::sector, 16};
    if (image_size <= chip1_base)
        return {EraseUnit::sector, sectors_per_chip};
    return {EraseUnit::pair, sectors_per_chip};
}

std::vector<FlashSector> erased_sectors(const ErasePlan& plan)
{
    std::vector<FlashSector> sectors;
    for (int chip = 0; chip < (plan.unit == EraseUnit::pair ? 2 : 1); ++chip)
        for (int step = 0; step < plan.steps; ++step)
            sectors.push_back(sector_map[std::size_t(chip * sectors_per_chip + step)]);
    return sectors;
}

}  // namespace harvell
