/*
 * Puts flash chips into ID mode, reads their ID bytes and protection flags, and brings them back
 * to read mode. probe_cartridge() does this for both chips and checks the way back: it keeps each
 * chip's first block as a reference, probe_chip() reads the ID, and back_to_read_mode() compares
 * the block with that reference. The references must therefore be read before a chip enters ID
 * mode. read_flash_id() is the shorter path for one chip, which resets without reading back;
 * read_first_block_in_read_mode() makes that check for chip 0.
 */
#include "device/chip_probe.h"

#include "device/cartridge_reads.h"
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

bool shows_id(const ChipBlock& block, const FlashId& id)
{
    const FlashId shown = id_in(block);
    return shown.maker == id.maker && shown.device == id.device && shown.type == id.type;
}

// While the chip at `chip_base` is in ID mode and showed `id` in `first` (its first block): each of
// its blocks' protection answer. None when a read came back short or no longer showed the ID.
std::optional<std::vector<bool>> protection_in_id_mode(ReaderLink& link, std::uint32_t chip_base,
                                                       const FlashId& id, const ChipBlock& first)
{
    const FlashIdClass kind = classify(id);
    if (!kind.present)
        return std::nullopt;
    std::vector<bool> protection;
    for (const FlashSector& sector : chip_sectors(kind.size)) {
        // The block at address 0 is already in `first`, so only the other sectors cost a read.
        ChipBlock bytes = first;
        if (sector.address != 0
            && link.read_cartridge(bytes.data(), bytes.size(), chip_base + sector.address)
                < bytes.size())
            return std::nullopt;
        // A chip that dropped out of ID mode returns data, and its byte 2 would pass for a
        // protection flag. One such block discards the whole list, so a caller does not get a
        // partial one.
        if (!shows_id(bytes, id))
            return std::nullopt;
        protection.push_back(bytes[protection_offset] != 0);
    }
    return protection;
}

enum class Step { ok, short_read, failed };

// Resets the chip until its first block reads the same twice in a row, or as the block it
// showed before the probe, and not as it showed in ID mode when it answered there.
Step back_to_read_mode(ReaderLink& link, ProbedChip& chip)
{
    const ChipBlock& id_view = chip.id_view;
    const bool answered = chip.kind.present;
    // Starting from the reference block means the first reset must bring that block back; only
    // later attempts can settle on two equal reads in a row. With reference A, reads of B, C, C
    // succeed on the third attempt, while B, C, D fail.
    ChipBlock previous = chip.block;
    for (int attempt = 0; attempt < reset_attempts; ++attempt) {
        send_reset(link, chip.base);
        ChipBlock now{};
        if (!read_chip_block(link, chip.base, now))
            return Step::short_read;
        // Only a chip that answered is held to this. One without a known ID may read the same
        // before and after the ID command, and the comparison would then reject its ordinary data.
        const bool in_id_mode = answered && now == id_view;
        if (!in_id_mode && (now == chip.block || now == previous)) {
            // The settled block becomes the new reference, as it may differ from the one read
            // before the probe.
            chip.block = now;
            return Step::ok;
        }
        previous = now;
    }
    return Step::failed;
}

Step probe_chip(ReaderLink& link, ProbedChip& chip, Protection protection)
{
    for (int attempt = 0; attempt < id_attempts; ++attempt) {
        send_id_mode(link, chip.base);
        const bool complete = read_chip_block(link, chip.base, chip.id_view);
        chip.id = complete ? id_in(chip.id_view) : FlashId{};
        chip.kind = classify(chip.id);
        // Drops the flags of an earlier attempt, so they cannot end up beside a newer ID.
        chip.protection.reset();
        if (complete && protection == Protection::read)
            chip.protection = protection_in_id_mode(link, chip.base, chip.id, chip.id_view);
        // Comes before the check of `complete`, so the chip is reset even when its ID read came
        // back short. A failure to return to read mode is reported ahead of that short read.
        const Step back = back_to_read_mode(link, chip);
        if (back != Step::ok)
            return back;
        if (!complete)
            return Step::short_read;
        if (chip.kind.present)
            return Step::ok;
    }
    // No known ID after the last attempt is still a success: the chip is back in read mode and
    // `kind.present` stays false.
    return Step::ok;
}

}  // namespace

FlashIdRead read_flash_id(ReaderLink& link, std::uint32_t chip_base, IdModeEntry entry,
                          Protection protection)
{
    // The read below fills a ChipBlock, while complete() compares the count with
    // flash_id_read_size; the two sizes must stay equal.
    static_assert(chip_block_size == flash_id_read_size, "an ID read is one chip block");
    FlashIdRead read;
    for (int attempt = 0; attempt < id_attempts; ++attempt) {
        send_id_mode(link, chip_base, entry);
        ChipBlock bytes{};
        read = FlashIdRead{};
        read.count = link.read_cartridge(bytes.data(), bytes.size(), chip_base);
        read.id = id_in(bytes);
        if (read.complete() && protection == Protection::read)
            read.protection = protection_in_id_mode(link, chip_base, read.id, bytes);
        // Sent before the loop can end, so a short read also leaves with the reset sent.
        send_reset(link, chip_base, ResetDelivery::single_writes);
        // A chip that shows no ID may have missed its ID-mode command: one more try tells a lost
        // command from a chip without ID mode.
        if (!read.complete() || classify(read.id).present)
            break;
    }
    return read;
}

std::vector<FlashSector> protected_blocks(std::uint32_t chip_base, std::uint32_t chip_size,
                                          const std::vector<bool>& protection)
{
    std::vector<FlashSector> blocks;
    const std::vector<FlashSector> sectors = chip_sectors(chip_size);
    // Stops at the shorter list, so an empty `protection` gives no blocks. If only protection[2]
    // is set, the result is the third sector, at chip_base plus its address.
    for (std::size_t i = 0; i < sectors.size() && i < protection.size(); ++i)
        if (protection[i])
            blocks.push_back({chip_base + sectors[i].address, sectors[i].size});
    return blocks;
}

bool read_chip_block(ReaderLink& link, std::uint32_t chip_base, ChipBlock& block)
{
    return read_switching_chips(link, block.data(), block.size(), chip_base,
                                ChipSwitch::into_second_chip)
        == block.size();
}

void read_first_block_in_read_mode(ReaderLink& link, const FlashId& id, bool answered,
                                   ChipBlock& block)
{
    link.read_cartridge(block.data(), block.size(), 0);
    // Without an answer no reset is sent, since `id` then gives nothing reliable to compare the
    // data with. With reset_attempts at 3, this sends at most three resets and makes four reads.
    for (int attempt = 0; attempt < reset_attempts && answered && shows_id(block, id); ++attempt) {
        send_reset(link, 0, ResetDelivery::single_writes);
        link.read_cartridge(block.data(), block.size(), 0);
    }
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
    // Only chip 0's block is examined, but a known ID from either chip rules out an empty slot.
    return is_empty_slot(chips[0].block.data(), chips[0].block.size(), size_by_ids() > 0);
}

bool is_empty_slot(const std::uint8_t* head, std::size_t length, bool chip_answered)
{
    // The ID matters because erased flash also reads 0xFF: a blank flash cartridge that answers is
    // not an empty slot.
    return !chip_answered
        && std::all_of(head, head + length, [](std::uint8_t byte) { return byte == 0xFF; });
}

CartridgeProbe probe_cartridge(ReaderLink& link, Protection protection)
{
    CartridgeProbe probe;
    probe.chips[0].base = 0;
    probe.chips[1].base = chip1_base;
    // Both chips are reset before the first read, because one still in ID mode would give its ID
    // bytes as the reference block.
    for (const ProbedChip& chip : probe.chips)
        send_reset(link, chip.base);
    for (ProbedChip& chip : probe.chips) {
        if (!read_chip_block(link, chip.base, chip.block)) {
            probe.outcome = ProbeOutcome::short_read;
            return probe;
        }
    }
    // The first failure ends the probe. If chip 0 does not return to read mode, failed_chip is 0
    // and chip 1 is left without an ID.
    for (int index = 0; index < int(probe.chips.size()); ++index) {
        const Step step = probe_chip(link, probe.chips[std::size_t(index)], protection);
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

}  // namespace harvell
