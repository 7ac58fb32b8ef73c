/*
 * Builds a block-by-block map of a probed cartridge and then refines it. lay_out_cartridge() comes
 * first and works from the probe, marking save blocks as not_read. read_save_contents() settles
 * those as data or erased within a byte budget, and find_game_extent() replaces a header-only
 * marking with the range up to the last byte that is not erased.
 */
#include "jobs/cartridge_map.h"

#include "cart/identify.h"
#include "device/cartridge_session.h"

#include <algorithm>

namespace harvell {

namespace {

bool contains(const std::vector<FlashSector>& blocks, std::uint32_t address)
{
    return std::any_of(blocks.begin(), blocks.end(),
                       [address](const FlashSector& block) { return block.address == address; });
}

GameBlocks game_blocks(const CartInfo* game, bool any_protected)
{
    if (!game)
        return GameBlocks::no_header;
    // A catalogue size wins over protection: protected blocks count only for a game without one.
    if (game->found)
        return GameBlocks::catalogue;
    return any_protected ? GameBlocks::protected_blocks : GameBlocks::header;
}

bool holds_game(GameBlocks how, const MapBlock& block, std::uint32_t game_size)
{
    switch (how) {
    case GameBlocks::no_header: return false;
    // A partly filled block counts whole: with a size of 0x18000, a block at 0x10000 is the
    // game's, one at 0x20000 is not.
    case GameBlocks::catalogue: return block.address < game_size;
    case GameBlocks::header: return block.address == 0;
    case GameBlocks::protected_blocks: return block.address == 0 || block.is_protected;
    case GameBlocks::cartridge_extent:
    case GameBlocks::file_extent:
        return block.save == SaveContent::none && block.address < game_size;
    }
    return false;
}

}  // namespace

CartridgeMap lay_out_cartridge(const CartridgeProbe& probe, const std::vector<FlashSector>& saves,
                               const CartInfo* game)
{
    const std::vector<FlashSector> protected_blocks = probe.protected_blocks();
    CartridgeMap map;
    map.game = game_blocks(game, !protected_blocks.empty());
    map.game_size = map.game == GameBlocks::catalogue ? game->size : 0;
    for (const ProbedChip& probed : probe.chips) {
        MapChip chip{probed.base, probed.kind.size, {}};
        for (const FlashSector& sector : chip_sectors(probed.kind.size)) {
            MapBlock block;
            // Sector addresses start at 0 in each chip, so sector 0x10000 of a chip based at
            // 0x200000 becomes 0x210000.
            block.address = probed.base + sector.address;
            block.size = sector.size;
            block.is_protected = contains(protected_blocks, block.address);
            if (contains(saves, block.address))
                block.save = SaveContent::not_read;
            // Comes last because holds_game() reads the block's address, protection and save
            // state.
            block.game = holds_game(map.game, block, map.game_size);
            chip.blocks.push_back(block);
        }
        map.chips.push_back(std::move(chip));
    }
    return map;
}

void set_save_content(CartridgeMap& map, std::uint32_t address,
                      const std::vector<std::uint8_t>& bytes)
{
    // Bytes of another length than the block change nothing, so a short read leaves it not_read.
    for (MapChip& chip : map.chips)
        for (MapBlock& block : chip.blocks)
            if (block.address == address && block.save != SaveContent::none
                && bytes.size() == block.size)
                block.save = all_erased(bytes) ? SaveContent::erased : SaveContent::data;
}

bool read_save_contents(CartridgeSession& cart, CartridgeMap& map,
                        const std::function<bool()>& stop)
{
    std::uint32_t budget = map_read_budget;
    std::vector<std::uint8_t> bytes;
    for (MapChip& chip : map.chips) {
        for (MapBlock& block : chip.blocks) {
            // Skips a block that is too big instead of ending the loop: with 32 KiB left, a 64 KiB
            // block is passed over but a later 8 KiB one is still read.
            if (block.save == SaveContent::none || block.size > budget)
                continue;
            if (stop())
                return false;
            // Spent before the read, so a failed read uses up budget too.
            budget -= block.size;
            if (cart.read_block({block.address, block.size}, bytes))
                set_save_content(map, block.address, bytes);
        }
    }
    return true;
}

std::vector<FlashSector> extent_blocks(const CartridgeMap& map)
{
    std::vector<FlashSector> blocks;
    if (map.game != GameBlocks::header)
        return blocks;
    for (auto chip = map.chips.rbegin(); chip != map.chips.rend(); ++chip)
        for (auto block = chip->blocks.rbegin(); block != chip->blocks.rend(); ++block)
            if (block->save == SaveContent::none)
                blocks.push_back({block->address, block->size});
    return blocks;
}

void find_game_extent(CartridgeMap& map, GameBlocks how, const BlockSource& source)
{
    std::vector<std::uint8_t> bytes;
    for (const FlashSector& block : extent_blocks(map)) {
        // Nothing in the map has changed by this point, so giving up leaves it whole.
        if (!source(block, bytes))
            return;
        const auto last = std::find_if(bytes.rbegin(), bytes.rend(),
                                       [](std::uint8_t byte) { return byte != erased_byte; });
        if (last == bytes.rend())
            continue;
        map.game = how;
        // Counting from the rear iterator gives the byte's index plus one: index 0x1F in the block
        // at 0x10000 makes the size 0x10020.
        map.game_size = block.address + std::uint32_t(bytes.rend() - last);
        // Marks every block anew, as lower blocks that were never fetched, even erased ones, now
        // belong to the game.
        for (MapChip& chip : map.chips)
            for (MapBlock& each : chip.blocks)
                each.game = holds_game(map.game, each, map.game_size);
        return;
    }
}

}  // namespace harvell
