/*
 * Splits a dump into an image whose save blocks read as erased flash and records of what those
 * blocks held, and tells separately what each block holds. Both functions treat a block that ends
 * past `size` as outside the dump.
 */
#include "jobs/clean_dump.h"

#include "device/cartridge_space.h"

#include <algorithm>

namespace harvell {

CleanDump clean_dump(const std::uint8_t* image, std::uint32_t size,
                     const std::vector<FlashSector>& save_blocks)
{
    CleanDump clean;
    clean.image.assign(image, image + size);
    for (const FlashSector& block : save_blocks) {
        if (block.end() > size)
            continue;  // not dumped: nothing of it to take out
        const std::uint8_t* bytes = image + block.address;
        clean.held_saves = clean.held_saves || !all_erased(bytes, block.size);
        // The bytes come from `image`, not from the copy, so the fill below cannot blank them. An
        // erased block gets a record too; only `held_saves` tells the two cases apart.
        clean.saves.push_back({console_address(block.address), {bytes, bytes + block.size}});
        std::fill_n(clean.image.begin() + block.address, block.size, erased_byte);
    }
    return clean;
}

std::vector<MapBlock> save_contents(const std::uint8_t* image, std::uint32_t size,
                                    const std::vector<FlashSector>& save_blocks)
{
    std::vector<MapBlock> blocks;
    for (const FlashSector& block : save_blocks) {
        MapBlock shown{block.address, block.size, false, false, SaveContent::not_read};
        if (block.end() <= size)
            shown.save = all_erased(image + block.address, block.size) ? SaveContent::erased
                                                                       : SaveContent::data;
        blocks.push_back(shown);
    }
    return blocks;
}

}  // namespace harvell
