#include "device/save_blocks.h"

#include <algorithm>

namespace harvell {

namespace {

constexpr std::uint32_t top_blocks_span = 0x10000;  // the top four blocks of any chip

// The blocks of the chip of `chip_size` at `chip_base` that overlap [from, to), relative to
// the chip's base.
void add_blocks_between(std::uint32_t chip_base, std::uint32_t chip_size, std::uint32_t from,
                        std::uint32_t to, std::vector<FlashSector>& blocks)
{
    for (const FlashSector& s : chip_sectors(chip_size))
        if (s.address < to && s.end() > from)
            blocks.push_back({chip_base + s.address, s.size});
}

// Ascending, each block once, never the block at 0 (the header, which the reader enciphers).
void tidy(std::vector<FlashSector>& blocks)
{
    auto by_address
        = [](const FlashSector& a, const FlashSector& b) { return a.address < b.address; };
    auto same = [](const FlashSector& a, const FlashSector& b) { return a.address == b.address; };
    std::sort(blocks.begin(), blocks.end(), by_address);
    blocks.erase(std::unique(blocks.begin(), blocks.end(), same), blocks.end());
    if (!blocks.empty() && blocks.front().address == 0)
        blocks.erase(blocks.begin());
}

// A cartridge sold with its game: every block its chips leave unprotected. A game that fits in
// the first chip has no second one to keep saves in.
std::vector<FlashSector> unprotected_blocks(const CartridgeProbe& probe, std::uint32_t game_size)
{
    std::vector<FlashSector> blocks;
    for (const ProbedChip& chip : probe.chips) {
        if (chip.base != 0 && game_size != 0 && game_size <= flash_cart_chip_size)
            break;
        const std::vector<FlashSector> sectors = chip_sectors(chip.kind.size);
        for (std::size_t i = 0; i < sectors.size(); ++i)
            if (i >= chip.protection.size() || !chip.protection[i])
                blocks.push_back({chip.base + sectors[i].address, sectors[i].size});
    }
    return blocks;
}

}  // namespace

SaveBlockList save_blocks(const CartridgeProbe& probe, std::uint32_t game_size)
{
    SaveBlockList list;
    switch (probe.kind) {
    case CartridgeKind::empty_slot: list.problem = SaveBlocksProblem::empty_slot; return list;
    case CartridgeKind::game: list.problem = SaveBlocksProblem::no_flash_chip; return list;
    case CartridgeKind::flash: list.blocks = flash_cart_save_blocks(game_size); break;
    case CartridgeKind::sold_with_game: list.blocks = unprotected_blocks(probe, game_size); break;
    }
    tidy(list.blocks);
    if (list.blocks.empty())
        list.problem = SaveBlocksProblem::all_protected;
    return list;
}

std::vector<FlashSector> flash_cart_save_blocks(std::uint32_t game_size)
{
    std::vector<FlashSector> blocks;
    for (const std::uint32_t base : {std::uint32_t(0), chip1_base})
        add_blocks_between(base, flash_cart_chip_size, flash_cart_chip_size - top_blocks_span,
                           flash_cart_chip_size, blocks);
    // Where an unpatched game of a smaller size writes its saves.
    if (game_size >= top_blocks_span && game_size < flash_cart_chip_size)
        add_blocks_between(0, flash_cart_chip_size, game_size - top_blocks_span, game_size, blocks);
    tidy(blocks);
    return blocks;
}

}  // namespace harvell
