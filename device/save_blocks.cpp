#include "device/save_blocks.h"

#include "device/cartridge_reads.h"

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
        if (s.address < to && s.address + s.size > from)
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

SaveBlockSearch problem(SaveBlocksProblem what, std::uint32_t chip_base = 0)
{
    SaveBlockSearch search;
    search.problem = what;
    search.chip_base = chip_base;
    return search;
}

// The size `game_size` gives for the header; 0 when the header came back short.
std::uint32_t game_size_of(ReaderLink& link, const GameSizeOfHead& game_size)
{
    ChipBlock head{};
    if (link.read_cartridge(head.data(), head.size(), 0) < head.size())
        return 0;
    return game_size ? game_size(head) : 0;
}

}  // namespace

SaveBlockSearch search_save_blocks(ReaderLink& link, const GameSizeOfHead& game_size_of_head)
{
    CartridgeProbe probe = probe_cartridge(link, Protection::read);
    if (probe.outcome == ProbeOutcome::short_read)
        return problem(SaveBlocksProblem::short_read);
    if (probe.outcome == ProbeOutcome::not_returned)
        return problem(SaveBlocksProblem::stayed_in_id_mode,
                       probe.chips[std::size_t(probe.failed_chip)].base);
    ProbedChip& chip0 = probe.chips[0];
    if (probe.empty_slot())
        return problem(SaveBlocksProblem::empty_slot);
    if (!chip0.kind.present)
        return problem(SaveBlocksProblem::no_chip);
    // Without chip 0's answer a rewritable cartridge cannot be told from one holding a game.
    if (!chip0.protection)
        return problem(SaveBlocksProblem::protection_unreadable, chip0.base);
    const bool holds_game = chip0.kind.official
        || std::find(chip0.protection->begin(), chip0.protection->end(), true)
            != chip0.protection->end();
    const std::uint32_t game_size = game_size_of(link, game_size_of_head);
    std::vector<ProbedChip*> chips{&chip0};
    // Only a cartridge of two full chips has a chip 1; one chip may show again at 0x200000. A
    // cartridge sold with a game that fits in one chip has none.
    const bool second_chip = chip0.kind.size == flash_cart_chip_size
        && (!holds_game || game_size == 0 || game_size > flash_cart_chip_size);
    if (second_chip && probe.chips[1].kind.present)
        chips.push_back(&probe.chips[1]);
    // A flash cartridge always has both chips: a backup without chip 1 would miss its saves.
    if (!holds_game && chips.size() < 2)
        return problem(SaveBlocksProblem::chip_silent, chip1_base);

    SaveBlockSearch search;
    for (ProbedChip* chip : chips) {
        search.chips.push_back({chip->base, chip->kind.size});
        // Without the chip's answer a rewritable chip cannot be told from one holding a game.
        if (!chip->protection)
            return problem(SaveBlocksProblem::protection_unreadable, chip->base);
        const std::vector<FlashSector> protected_here
            = protected_blocks(chip->base, chip->kind.size, *chip->protection);
        search.protected_blocks.insert(search.protected_blocks.end(), protected_here.begin(),
                                       protected_here.end());
        if (!holds_game)
            continue;
        const std::vector<FlashSector> sectors = chip_sectors(chip->kind.size);
        for (std::size_t i = 0; i < sectors.size(); ++i)
            if (!(*chip->protection)[i])
                search.blocks.push_back({chip->base + sectors[i].address, sectors[i].size});
    }

    if (!holds_game)
        search.blocks = flash_cart_save_blocks(game_size);
    tidy(search.blocks);
    if (search.blocks.empty())
        search.problem = SaveBlocksProblem::all_protected;
    return search;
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

bool read_block(ReaderLink& link, const FlashSector& block, std::vector<std::uint8_t>& bytes)
{
    bytes.assign(block.size, 0);
    // Save blocks are few and small, and read between erases and writes: each gets a switch read.
    return read_switching_chips(link, bytes.data(), bytes.size(), block.address,
                                ChipSwitch::into_either_chip)
        == bytes.size();
}

}  // namespace harvell
