// Where a cartridge keeps its saves: the flash blocks a game writes through the console's BIOS.
// What the chips protect decides first, whatever their type byte says: a cartridge sold with its
// game protects the blocks that hold the game, so every unprotected block may hold saves; a
// rewritable flash cartridge protects nothing, so the blocks are those a game of either size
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
    empty_slot,             // no cartridge in the reader
    no_chip,                // no flash chip answered: none there, or the probe was lost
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
    std::vector<FlashSector> protected_blocks;            // the blocks the chips protect, ascending
    SaveBlocksProblem problem = SaveBlocksProblem::none;  // none when `blocks` are found
    std::uint32_t chip_base = 0;  // the chip the problem is about, where it is about one
    // The chips searched, chip 0 first: found with `blocks`, and with `all_protected`; empty on
    // any other problem.
    std::vector<SearchedChip> chips;
};

// The size of the game whose header is `head` (chip 0's first block), as a catalogue knows it;
// 0 when it does not.
using GameSizeOfHead = std::function<std::uint32_t(const ChipBlock& head)>;

// Probes the chips and which blocks they protect (probe_cartridge), reads the header and asks
// `game_size` about it, and leaves every chip in read mode.
// Never the block at address 0, which holds the game's header (the reader enciphers whatever is
// written there).
SaveBlockSearch search_save_blocks(ReaderLink& link, const GameSizeOfHead& game_size);

// The save blocks of a rewritable flash cartridge (two chips of 2 MiB) whose header names a game
// of `game_size` bytes (0: not known): the four top blocks of each chip, and those of the game's
// own size; ascending.
std::vector<FlashSector> flash_cart_save_blocks(std::uint32_t game_size);

// The block's bytes as they are on the cartridge; false when the read came back short.
bool read_block(ReaderLink& link, const FlashSector& block, std::vector<std::uint8_t>& bytes);

}  // namespace harvell
