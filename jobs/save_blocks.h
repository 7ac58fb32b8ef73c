// The save blocks as the jobs report them: the device layer's search (device/save_blocks.h) with
// the catalogue's game size, and its problem in the user's words.
#pragma once

#include "device/save_blocks.h"

#include <QString>

#include <vector>

namespace harvell {

struct SaveBlocks {
    std::vector<FlashSector> blocks;  // cartridge addresses (chip 1 from 0x200000), ascending
    QString problem;                  // why none were found; empty when `blocks` are found
    std::vector<SearchedChip> chips;  // as SaveBlockSearch has them
    std::vector<FlashSector> protected_blocks;
};

// search_save_blocks() with the game size the catalogue gives for the cartridge's header.
SaveBlocks find_save_blocks(ReaderLink& link);

// "Save blocks: 0x1FA000 8 KiB, 0x1FC000 16 KiB"
QString save_blocks_line(const std::vector<FlashSector>& blocks);

}  // namespace harvell
