#include "device/save_blocks.h"

#include "device/cartridge_reads.h"

#include <algorithm>

namespace harvell {

namespace {

constexpr std::uint32_t top_blocks_span = 0x10000;  // the top four blocks of any chip

// The chip's blocks that overlap [from, to), relative to the chip's base.
void add_blocks_between(const ProbedChip& chip, std::uint32_t from, std::uint32_t to,
                        std::vector<FlashSector>& blocks)
{
    for (const FlashSector& s : chip_sectors(chip.kind.size))
        if (s.address < to && s.address + s.size > from)
            blocks.push_back({chip.base + s.address, s.size});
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
    CartridgeProbe probe = probe_cartridge(link);
    if (probe.outcome == ProbeOutcome::short_read)
        return problem(SaveBlocksProblem::short_read);
    if (probe.outcome == ProbeOutcome::not_returned)
        return problem(SaveBlocksProblem::stayed_in_id_mode,
                       probe.chips[std::size_t(probe.failed_chip)].base);
    ProbedChip& chip0 = probe.chips[0];
    if (!chip0.kind.present)
        return problem(SaveBlocksProblem::no_chip);
    const std::uint32_t game_size = game_size_of(link, game_size_of_head);
    std::vector<ProbedChip*> chips{&chip0};
    // Only a cartridge of two full chips has a chip 1; one chip may show again at 0x200000. An
    // official cartridge of a game that fits in one chip has none.
    const bool second_chip = chip0.kind.size == flash_cart_chip_size
        && (!chip0.kind.official || game_size == 0 || game_size > flash_cart_chip_size);
    if (second_chip && probe.chips[1].kind.present)
        chips.push_back(&probe.chips[1]);
    // A flash cartridge always has both chips: a backup without chip 1 would miss its saves.
    if (!chip0.kind.official && chips.size() < 2)
        return problem(SaveBlocksProblem::chip_silent, chip1_base);

    SaveBlockSearch search;
    for (ProbedChip* chip : chips) {
        search.chips.push_back({chip->base, chip->kind.size});
        if (!chip->kind.official) {
            add_blocks_between(*chip, chip->kind.size - top_blocks_span, chip->kind.size,
                               search.blocks);
            // Where an unpatched game of a smaller size writes its saves.
            if (chip->base == 0 && game_size >= top_blocks_span && game_size < chip->kind.size)
                add_blocks_between(*chip, game_size - top_blocks_span, game_size, search.blocks);
            continue;
        }
        const std::vector<FlashSector> sectors = chip_sectors(chip->kind.size);
        const auto protection = read_sector_protection(link, chip->base, chip->id, sectors);
        switch (reset_to_read_mode(link, *chip)) {
        case ProbeOutcome::done: break;
        case ProbeOutcome::short_read: return problem(SaveBlocksProblem::short_read);
        case ProbeOutcome::not_returned:
            return problem(SaveBlocksProblem::stayed_in_id_mode, chip->base);
        }
        if (!protection)
            return problem(SaveBlocksProblem::protection_unreadable, chip->base);
        for (std::size_t i = 0; i < sectors.size(); ++i)
            ((*protection)[i] ? search.protected_blocks : search.blocks)
                .push_back({chip->base + sectors[i].address, sectors[i].size});
    }

    auto by_address
        = [](const FlashSector& a, const FlashSector& b) { return a.address < b.address; };
    auto same = [](const FlashSector& a, const FlashSector& b) { return a.address == b.address; };
    std::sort(search.blocks.begin(), search.blocks.end(), by_address);
    search.blocks.erase(std::unique(search.blocks.begin(), search.blocks.end(), same),
                        search.blocks.end());
    if (!search.blocks.empty() && search.blocks.front().address == 0)
        search.blocks.erase(search.blocks.begin());
    if (search.blocks.empty())
        search.problem = SaveBlocksProblem::all_protected;
    return search;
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
