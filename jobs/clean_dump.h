// A played cartridge's dump as it left the factory: its save blocks taken as erased flash, with
// the saves apart, as an emulator's save file holds them.
#pragma once

#include "cart/ngf_file.h"
#include "device/flash_data.h"
#include "jobs/cartridge_map.h"

#include <cstdint>
#include <vector>

namespace harvell {

struct CleanDump {
    std::vector<std::uint8_t> image;  // the dump, each save block inside it erased
    std::vector<SaveRecord> saves;    // the save blocks inside the dump, as save-backup keeps them
    bool held_saves = false;          // a save block held data: `image` differs from the dump
};

CleanDump clean_dump(const std::uint8_t* image, std::uint32_t size,
                     const std::vector<FlashSector>& save_blocks);

// What each save block holds in the dump: data, erased, or not read where it lies beyond it.
std::vector<MapBlock> save_contents(const std::uint8_t* image, std::uint32_t size,
                                    const std::vector<FlashSector>& save_blocks);

}  // namespace harvell
