// The save blocks as the jobs report them: the device layer's search (device/save_blocks.h) with
// the catalogue's game size, and its problem in the user's words.
#pragma once

#include "device/save_blocks.h"

#include <QString>

#include <vector>

namespace harvell {

struct SaveBlocks {
    std::vector<FlashSector> blocks;  // cartridge addresses (chip 1 from 0x200000), ascending
    std::vector<FlashSector> protected_blocks;  // the blocks that hold a game sold with it
    QString problem;  // why none were found; empty when `blocks` are found
    QString game;     // the game the header names (game_name()); empty without a header
    std::vector<SearchedChip> chips;  // as SaveBlockSearch has them
};

// search_save_blocks() with the game size the catalogue gives for the cartridge's header.
SaveBlocks find_save_blocks(ReaderLink& link);

// The image size the catalogue gives for the game whose header is `head`; 0 when it does not
// know it.
std::uint32_t catalogue_game_size(const ChipBlock& head);

// The game the header `head` (a cartridge's first KiB) names, as game_name() gives it; empty
// when it is no cartridge header.
QString game_of_head(const ChipBlock& head);

// "Save blocks: 0x1FA000 8 KiB, 0x1FC000 16 KiB"
QString save_blocks_line(const std::vector<FlashSector>& blocks);

}  // namespace harvell
