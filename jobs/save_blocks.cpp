#include "jobs/save_blocks.h"

#include "cart/identify.h"
#include "device/cartridge_reads.h"
#include "device/chip_probe.h"
#include "device/reader_link.h"
#include "jobs/job_text.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace harvell {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("SaveBlocks", text);
}

constexpr std::uint32_t top_blocks_span = 0x10000;  // the top four blocks of any chip

// The image size the catalogue gives for the cartridge's game; 0 when it does not know it.
std::uint32_t catalogue_game_size(ReaderLink& link)
{
    std::array<std::uint8_t, cart_head_size> head{};
    if (link.read_cartridge(head.data(), head.size(), 0) < head.size())
        return 0;
    CartInfo info;
    return identify_cart(head.data(), info) && info.found ? std::uint32_t(info.size) : 0;
}

QString id_mode_problem(const ProbedChip& chip)
{
    return tr("The flash chip at %1 stayed in ID mode: the reader may have lost a command.")
        .arg(hex_address(chip.base));
}

QString short_read_problem()
{
    return tr("Can not read the cartridge: the reader's data came back short.");
}

// The chip's blocks that overlap [from, to), relative to the chip's base.
void add_blocks_between(const ProbedChip& chip, std::uint32_t from, std::uint32_t to,
                        std::vector<FlashSector>& blocks)
{
    for (const FlashSector& s : chip_sectors(chip.kind.size))
        if (s.address < to && s.address + s.size > from)
            blocks.push_back({chip.base + s.address, s.size});
}

}  // namespace

SaveBlocks find_save_blocks(ReaderLink& link)
{
    SaveBlocks result;
    CartridgeProbe probe = probe_cartridge(link);
    if (probe.outcome == ProbeOutcome::short_read) {
        result.problem = short_read_problem();
        return result;
    }
    if (probe.outcome == ProbeOutcome::not_returned) {
        result.problem = id_mode_problem(probe.chips[std::size_t(probe.failed_chip)]);
        return result;
    }
    ProbedChip& chip0 = probe.chips[0];
    if (!chip0.kind.present) {
        result.problem = tr("No flash chip answered: this cartridge keeps no saves that can be "
                            "reached.");
        return result;
    }
    const std::uint32_t game_size = catalogue_game_size(link);
    std::vector<ProbedChip*> chips{&chip0};
    // Only a cartridge of two full chips has a chip 1; one chip may show again at 0x200000. An
    // official cartridge of a game that fits in one chip has none.
    const bool second_chip = chip0.kind.size == flash_cart_chip_size
        && (!chip0.kind.official || game_size == 0 || game_size > flash_cart_chip_size);
    if (second_chip && probe.chips[1].kind.present)
        chips.push_back(&probe.chips[1]);
    // A flash cartridge always has both chips: a backup without chip 1 would miss its saves.
    if (!chip0.kind.official && chips.size() < 2) {
        result.problem = tr("The flash chip at %1 did not answer.").arg(hex_address(chip1_base));
        return result;
    }

    for (ProbedChip* chip : chips) {
        if (!chip->kind.official) {
            add_blocks_between(*chip, chip->kind.size - top_blocks_span, chip->kind.size,
                               result.blocks);
            // Where an unpatched game of a smaller size writes its saves.
            if (chip->base == 0 && game_size >= top_blocks_span && game_size < chip->kind.size)
                add_blocks_between(*chip, game_size - top_blocks_span, game_size, result.blocks);
            continue;
        }
        const std::vector<FlashSector> sectors = chip_sectors(chip->kind.size);
        const auto protection = read_sector_protection(link, chip->base, chip->id, sectors);
        const ProbeOutcome back = reset_to_read_mode(link, *chip);
        if (back != ProbeOutcome::done) {
            result.blocks.clear();
            result.problem
                = back == ProbeOutcome::short_read ? short_read_problem() : id_mode_problem(*chip);
            return result;
        }
        if (!protection) {
            result.blocks.clear();
            result.problem = tr("Can not read which blocks of the flash chip at %1 are "
                                "protected.")
                                 .arg(hex_address(chip->base));
            return result;
        }
        for (std::size_t i = 0; i < sectors.size(); ++i)
            if (!(*protection)[i])
                result.blocks.push_back({chip->base + sectors[i].address, sectors[i].size});
    }

    auto by_address
        = [](const FlashSector& a, const FlashSector& b) { return a.address < b.address; };
    auto same = [](const FlashSector& a, const FlashSector& b) { return a.address == b.address; };
    std::sort(result.blocks.begin(), result.blocks.end(), by_address);
    result.blocks.erase(std::unique(result.blocks.begin(), result.blocks.end(), same),
                        result.blocks.end());
    if (!result.blocks.empty() && result.blocks.front().address == 0)
        result.blocks.erase(result.blocks.begin());
    if (result.blocks.empty())
        result.problem = tr("Every block of this cartridge is protected: it keeps no saves.");
    return result;
}

QString save_blocks_line(const std::vector<FlashSector>& blocks)
{
    QStringList parts;
    for (const FlashSector& block : blocks)
        parts << hex_address(block.address) + QLatin1Char(' ') + QString::number(block.size / 1024)
                + QLatin1String(" KiB");
    return tr("Save blocks: ") + parts.join(QLatin1String(", "));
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
