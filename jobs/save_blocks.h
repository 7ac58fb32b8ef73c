// Where a cartridge keeps its saves: the flash blocks a game writes through the console's BIOS.
// An official cartridge protects the blocks that hold its game, so every unprotected block may
// hold saves; a flash cartridge protects nothing, so the blocks are those a game of either size
// writes to: the four top blocks of each chip, and those of the game's own size.
#pragma once

#include "device/flash_data.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace harvell {

class ReaderLink;

struct SaveBlocks {
    std::vector<FlashSector> blocks;  // cartridge addresses (chip 1 from 0x200000), ascending
    QString problem;                  // why none were found; empty when `blocks` are found
};

// Asks the chips in ID mode and leaves them in read mode. Never the block at address 0, which
// holds the game's header (the reader enciphers whatever is written there).
SaveBlocks find_save_blocks(ReaderLink& link);

// "Save blocks: 0x1FA000 8 KiB, 0x1FC000 16 KiB"
QString save_blocks_line(const std::vector<FlashSector>& blocks);

// The block's bytes as they are on the cartridge; false when the read came back short.
bool read_block(ReaderLink& link, const FlashSector& block, std::vector<std::uint8_t>& bytes);

}  // namespace harvell
