// Where a cartridge keeps its saves: the flash blocks a game writes through the console's BIOS.
// A pure function of what the probe found and of the game's size: nothing is read for it.
// What the chips protect decides first, whatever their type byte says: a cartridge sold with its
// game protects the blocks that hold the game, so every unprotected block may hold saves; a
// rewritable flash cartridge protects nothing, so the blocks are those a game of either size
// writes to: the four top blocks of each chip, and those of the game's own size.
#pragma once

#include "device/cartridge_probe.h"
#include "device/flash_data.h"

#include <cstdint>
#include <vector>

namespace harvell {

enum class SaveBlocksProblem {
    none,
    empty_slot,     // no cartridge in the reader
    no_flash_chip,  // no chip answered: a game cartridge keeps no saves in flash
    all_protected,  // every block is protected: the cartridge keeps no saves
};

struct SaveBlockList {
    std::vector<FlashSector> blocks;  // cartridge addresses (chip 1 from 0x200000), ascending
    SaveBlocksProblem problem = SaveBlocksProblem::none;  // none when `blocks` are found
};

// The save blocks of the cartridge `probe` found (a probe that succeeded), whose header names a
// game of `game_size` bytes (0: not known). Never the block at address 0, which holds the game's
// header (the reader enciphers whatever is written there).
SaveBlockList save_blocks(const CartridgeProbe& probe, std::uint32_t game_size);

// The save blocks of a rewritable flash cartridge (two chips of 2 MiB) whose header names a game
// of `game_size` bytes (0: not known): the four top blocks of each chip, and those of the game's
// own size; ascending.
std::vector<FlashSector> flash_cart_save_blocks(std::uint32_t game_size);

}  // namespace harvell
