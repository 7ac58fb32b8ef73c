/*
 * Builds the map of a cartridge's flash chips and tells what its save blocks hold.
 * lay_out_cartridge() works from the save search and the identified game alone, without the
 * reader, and marks the save blocks not_read. read_save_contents() then reads those blocks over
 * the link and updates the same map in place.
 */
#include "jobs/cartridge_map.h"

#include "cart/identify.h"
#include "device/cartridge_reads.h"
#include "device/chip_probe.h"
#include "jobs/save_blocks.h"

#include <algorithm>

namespace harvell {

namespace {

bool contains(const std::vector<FlashSector>& blocks, std::uint32_t address)
{
    return std::any_of(blocks.begin(), blocks.end(),
                       [address](const FlashSector& block) { return block.address == address; });
}

GameBlocks game_blocks(const CartInfo* game, const SaveBlocks& saves)
{
    if (!game)
        return GameBlocks::no_header;
    if (game->found)
        return GameBlocks::catalogue;
    return saves.protected_blocks.empty() ? GameBlocks::header : GameBlocks::protected_blocks;
}

bool holds_game(GameBlocks how, const MapBlock& block, std::uint32_t game_size)
{
    switch (how) {
    case GameBlocks::no_header: return false;
    // With a game of 0x100000 bytes, the block at 0xF0000 is the game's and the one at 0x100000 is
    // not.
    case GameBlocks::catalogue: return block.address < game_size;
    case GameBlocks::header: return block.address == 0;
    case GameBlocks::protected_blocks: return block.address == 0 || block.is_protected;
    }
    return false;
}

}  // namespace

CartridgeMap lay_out_cartridge(const SaveBlocks& saves, const CartInfo* game)
{
    CartridgeMap map;
    map.game = game_blocks(game, saves);
    // game is not null here: game_blocks() answers catalogue only for a game that was found.
    map.game_size = map.game == GameBlocks::catalogue ? std::uint32_t(game->size) : 0;
    for (const SearchedChip& searched : saves.chips) {
        MapChip chip{searched.base, searched.size, {}};
        for (const FlashSector& sector : chip_sectors(searched.size)) {
            MapBlock block;
            // Sector addresses start at 0 in each chip: 0x1F0000 in a chip based at 0x200000
            // becomes 0x3F0000, the form the save lists are compared in.
            block.address = searched.base + sector.address;
            block.size = sector.size;
            block.is_protected = contains(saves.protected_blocks, block.address);
            block.game = holds_game(map.game, block, map.game_size);
            if (contains(saves.blocks, block.address))
                block.save = SaveContent::not_read;
            chip.blocks.push_back(block);
        }
        map.chips.push_back(std::move(chip));
    }
    return map;
}

bool read_save_contents(ReaderLink& link, CartridgeMap& map, const std::function<bool()>& stop)
{
    // The search's reads ended in either chip: the first read here gets a switch read.
    AscendingReads reads(link, ChipSwitch::into_either_chip, chip_block_size);
    std::uint32_t budget = map_read_budget;
    std::vector<std::uint8_t> bytes;
    for (MapChip& chip : map.chips) {
        for (MapBlock& block : chip.blocks) {
            // A block too big for the rest is passed over, not the end: with 32 KiB left, a 64 KiB
            // block is skipped and a later 8 KiB one is still read.
            if (block.save == SaveContent::none || block.size > budget)
                continue;
            if (stop())
                return false;
            // Charged before the read, so a short read uses up budget too.
            budget -= block.size;
            bytes.assign(block.size, 0);
            if (reads.read(bytes.data(), bytes.size(), block.address) < bytes.size())
                continue;
            const bool erased = std::all_of(bytes.begin(), bytes.end(),
                                            [](std::uint8_t byte) { return byte == 0xFF; });
            block.save = erased ? SaveContent::erased : SaveContent::data;
        }
    }
    return true;
}

}  // namespace harvell
