// Where a cartridge keeps its saves: the flash blocks a game writes through the console's BIOS.
// An official cartridge protects the blocks that hold its game, so every unprotected block may
// hold saves; a flash cartridge protects nothing, so the blocks are those a game of either size
// writes to: the four top blocks of each chip, and those of the game's own size.
#pragma once

#include "device/chip_probe.h"
#include "device/flash_data.h"
#include "device/reader_link.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace harvell {

enum class SaveBlocksProblem {
    none,
    short_read,             // a read of the cartridge data file came back short
    stayed_in_id_mode,      // the chip at `chip_base` did not come back to read mode
    no_chip,                // no flash chip answered: no saves that can be reached
    chip_silent,            // the flash cartridge's chip at `chip_base` did not answer
    protection_unreadable,  // which blocks of the chip at `chip_base` are protected is not known
    all_protected,          // every block is protected: the cartridge keeps no saves
};

// A chip the search looked at: where it starts on the cartridge and how big it is.
struct SearchedChip {
    std::uint32_t base;
    std::uint32_t size;
};

struct SaveBlockSearch {
    std::vector<FlashSector> blocks;  // cartridge addresses (chip 1 from 0x200000), ascending
    SaveBlocksProblem problem = SaveBlocksProblem::none;  // none when `blocks` are found
    std::uint32_t chip_base = 0;  // the chip the problem is about, where it is about one
    // The chips searched, chip 0 first, and the blocks an official cartridge's chips protect
    // (ascending). Found with `blocks`, and with `all_protected`; empty on any other problem.
    std::vector<SearchedChip> chips;
    std::vector<FlashSector> protected_blocks;
};

// The size of the game whose header is `head` (chip 0's first block), as a catalogue knows it;
// 0 when it does not.
using GameSizeOfHead = std::function<std::uint32_t(const ChipBlock& head)>;

// Probes the chips (probe_cartridge), reads the header and asks `game_size` about it, reads in ID
// mode which blocks an official cartridge's chips protect, and leaves every chip in read mode.
// Never the block at address 0, which holds the game's header (the reader enciphers whatever is
// written there).
SaveBlockSearch search_save_blocks(ReaderLink& link, const GameSizeOfHead& game_size);

// The block's bytes as they are on the cartridge; false when the read came back short.
bool read_block(ReaderLink& link, const FlashSector& block, std::vector<std::uint8_t>& bytes);

}  // namespace harvell
