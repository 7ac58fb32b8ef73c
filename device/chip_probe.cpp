#include "device/chip_probe.h"

#include "device/flash_ops.h"

#include <algorithm>
#include <array>

namespace harvell {

namespace {

constexpr std::size_t maker_offset = 0;
constexpr std::size_t device_offset = 1;
constexpr std::size_t type_offset = 3;
constexpr std::size_t protection_offset = 2;

FlashId id_in(const ChipBlock& block)
{
    return FlashId{block[maker_offset], block[device_offset], block[type_offset]};
}

enum class Step { ok, short_read, failed };

// Resets the chip until its first block reads the same twice in a row, or as the block it
// showed before the probe, and not as it showed in ID mode when it answered there.
Step back_to_read_mode(ReaderLink& link, ProbedChip& chip)
{
    const ChipBlock& id_view = chip.id_view;
    const bool answered = chip.kind.present;
    ChipBlock previous = chip.block;
    for (int attempt = 0; attempt < reset_attempts; ++attempt) {
        send_cycles(link, chip.base, reset_cycles);
        ChipBlock now{};
        if (!read_chip_block(link, chip.base, now))
            return Step::short_read;
        const bool in_id_mode = answered && now == id_view;
        if (!in_id_mode && (now == chip.block || now == previous)) {
            chip.block = now;
            return Step::ok;
        }
        previous = now;
    }
    return Step::failed;
}

Step probe_chip(ReaderLink& link, ProbedChip& chip)
{
    for (int attempt = 0; attempt < id_attempts; ++attempt) {
        send_cycles(link, chip.base, id_mode_cycles);
        const bool complete = read_chip_block(link, chip.base, chip.id_view);
        chip.id = complete ? id_in(chip.id_view) : FlashId{};
        chip.kind = classify(chip.id);
        const Step back = back_to_read_mode(link, chip);
        if (back != Step::ok)
            return back;
        if (!complete)
            return Step::short_read;
        if (chip.kind.present)
            return Step::ok;
    }
    return Step::ok;
}

void enter_id_mode(ReaderLink& link, std::uint32_t chip_base, IdModeEntry entry)
{
    std::array<BusCycle, reset_cycles.size() + id_mode_cycles.size()> cycles{};
    auto end = cycles.begin();
    if (entry == IdModeEntry::reset_then_id_mode)
        end = std::copy(reset_cycles.begin(), reset_cycles.end(), end);
    end = std::copy(id_mode_cycles.begin(), id_mode_cycles.end(), end);
    send_cycles(link, chip_base, cycles.data(), static_cast<std::size_t>(end - cycles.begin()));
}

}  // namespace

void send_reset_by_single_writes(ReaderLink& link, std::uint32_t chip_base)
{
    for (const BusCycle& cycle : reset_cycles)
        link.cmd_write_byte(chip_base + cycle.address, cycle.value);
}

FlashIdRead read_flash_id(ReaderLink& link, std::uint32_t chip_base, IdModeEntry entry)
{
    enter_id_mode(link, chip_base, entry);

    ChipBlock bytes{};
    static_assert(chip_block_size == flash_id_read_size, "an ID read is one chip block");
    FlashIdRead read;
    read.count = link.read_cartridge(bytes.data(), bytes.size(), chip_base);
    read.id = id_in(bytes);

    send_reset_by_single_writes(link, chip_base);
    return read;
}

std::optional<std::vector<bool>> read_sector_protection(ReaderLink& link, std::uint32_t chip_base,
                                                        const FlashId& id,
                                                        const std::vector<FlashSector>& sectors)
{
    enter_id_mode(link, chip_base, IdModeEntry::reset_then_id_mode);
    std::vector<bool> protection;
    std::array<std::uint8_t, flash_id_read_size> bytes{};
    for (const FlashSector& sector : sectors) {
        const std::size_t got
            = link.read_cartridge(bytes.data(), bytes.size(), chip_base + sector.address);
        if (got < bytes.size() || bytes[maker_offset] != id.maker
            || bytes[device_offset] != id.device || bytes[type_offset] != id.type)
            break;
        protection.push_back(bytes[protection_offset] != 0);
    }
    send_reset_by_single_writes(link, chip_base);
    if (protection.size() != sectors.size())
        return std::nullopt;
    return protection;
}

bool read_chip_block(ReaderLink& link, std::uint32_t chip_base, ChipBlock& block)
{
    if (chip_base == chip1_base)
        link.read_cartridge(block.data(), block.size(), chip_base);
    return link.read_cartridge(block.data(), block.size(), chip_base) == block.size();
}

std::uint32_t CartridgeProbe::size_by_ids() const
{
    std::uint32_t size = 0;
    for (const ProbedChip& chip : chips)
        size += chip.kind.size;
    return size;
}

bool CartridgeProbe::flash_cart() const
{
    return std::any_of(chips.begin(), chips.end(),
                       [](const ProbedChip& chip) { return chip.kind.flash_cart; });
}

bool CartridgeProbe::empty_slot() const
{
    return is_empty_slot(chips[0].block.data(), chips[0].block.size(), size_by_ids() > 0);
}

bool is_empty_slot(const std::uint8_t* head, std::size_t length, bool chip_answered)
{
    return !chip_answered
        && std::all_of(head, head + length, [](std::uint8_t byte) { return byte == 0xFF; });
}

CartridgeProbe probe_cartridge(ReaderLink& link)
{
    CartridgeProbe probe;
    probe.chips[0].base = 0;
    probe.chips[1].base = chip1_base;
    for (const ProbedChip& chip : probe.chips)
        send_cycles(link, chip.base, reset_cycles);
    for (ProbedChip& chip : probe.chips) {
        if (!read_chip_block(link, chip.base, chip.block)) {
            probe.outcome = ProbeOutcome::short_read;
            return probe;
        }
    }
    for (int index = 0; index < int(probe.chips.size()); ++index) {
        const Step step = probe_chip(link, probe.chips[std::size_t(index)]);
        if (step == Step::short_read) {
            probe.outcome = ProbeOutcome::short_read;
            return probe;
        }
        if (step == Step::failed) {
            probe.outcome = ProbeOutcome::not_returned;
            probe.failed_chip = index;
            return probe;
        }
    }
    return probe;
}

ProbeOutcome reset_to_read_mode(ReaderLink& link, ProbedChip& chip)
{
    switch (back_to_read_mode(link, chip)) {
    case Step::ok: return ProbeOutcome::done;
    case Step::short_read: return ProbeOutcome::short_read;
    case Step::failed: break;
    }
    return ProbeOutcome::not_returned;
}

}  // namespace harvell
