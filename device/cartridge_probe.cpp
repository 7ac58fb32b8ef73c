#include "device/cartridge_probe.h"

#include <algorithm>

namespace harvell {

namespace {

constexpr std::size_t maker_offset = 0;
constexpr std::size_t device_offset = 1;
constexpr std::size_t protection_offset = 2;
constexpr std::size_t type_offset = 3;
constexpr std::uint8_t toggle_bit = 0x40;  // DQ6

FlashId id_in(const ChipBlock& block)
{
    return FlashId{block[maker_offset], block[device_offset], block[type_offset]};
}

bool shows_id(const ChipBlock& block, const FlashId& id)
{
    const FlashId shown = id_in(block);
    return shown.maker == id.maker && shown.device == id.device && shown.type == id.type;
}

bool read_block(ReaderLink& link, std::uint32_t address, ChipBlock& block)
{
    return link.read_cartridge(block.data(), block.size(), address) == block.size();
}

// A chip erasing shows it in two reads of one byte that differ. It is waited for, bounded and
// with Stop honoured, and reset. A reader that gives no reply here is judged by what its
// cartridge reads show instead (looks_like_erase_status()). `waited`: the chip was busy for more
// than one pass of the wait (one pass may only have met the reply to an earlier command).
ProbeOutcome settle_erase(ReaderLink& link, FlashOps& ops, std::uint32_t chip_base,
                          const WaitHooks& hooks, bool& waited)
{
    const std::optional<std::uint8_t> a = link.cmd_read_byte(chip_base);
    const std::optional<std::uint8_t> b = link.cmd_read_byte(chip_base);
    if (!a || !b || *a == *b)
        return ProbeOutcome::done;
    int pauses = 0;
    WaitHooks counted = hooks;
    counted.waiting = [&pauses, &hooks](std::uint64_t elapsed_ms) {
        ++pauses;
        if (hooks.waiting)
            hooks.waiting(elapsed_ms);
    };
    const EraseOutcome outcome = ops.wait_flash_ready(chip_base, counted);
    waited = waited || pauses > 1;
    switch (outcome) {
    case EraseOutcome::ready: send_reset(link, chip_base); return ProbeOutcome::done;
    case EraseOutcome::busy_at_bound: return ProbeOutcome::still_erasing;
    case EraseOutcome::stopped: return ProbeOutcome::stopped;
    case EraseOutcome::reader_gone:
    case EraseOutcome::not_sent: return ProbeOutcome::reader_gone;
    }
    return ProbeOutcome::reader_gone;
}

enum class Step { ok, short_read, failed, not_sent };

// Resets the chip until its first block reads as it did before the probe, or the same twice in
// a row, and not as it read in ID mode where the chip showed its ID there.
Step back_to_read_mode(ReaderLink& link, ProbedChip& chip, const ChipBlock& id_view, bool answered)
{
    ChipBlock previous = chip.block;
    for (int attempt = 0; attempt < reset_attempts; ++attempt) {
        send_reset(link, chip.base);
        ChipBlock now{};
        if (!read_block(link, chip.base, now))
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

enum class Protection { read, short_read, left_id_mode };

// While the chip is in ID mode and showed `id` in `first`: each of its blocks' protection answer.
Protection read_protection(ReaderLink& link, std::uint32_t chip_base, const FlashId& id,
                           const ChipBlock& first, std::vector<bool>& protection)
{
    protection.clear();
    for (const FlashSector& sector : chip_sectors(classify(id).size)) {
        ChipBlock bytes = first;
        if (sector.address != 0 && !read_block(link, chip_base + sector.address, bytes))
            return Protection::short_read;
        if (!shows_id(bytes, id))
            return Protection::left_id_mode;
        protection.push_back(bytes[protection_offset] != 0);
    }
    return Protection::read;
}

enum class Answer {
    none,        // it showed its own array (or chip 0's, or a busy chip's status) every time
    id,          // an ID this tool knows
    unknown_id,  // something else than its array: a chip in ID mode with an ID not known here
};

// Asks the chip for its ID up to id_attempts times. An answer that shows what the chip shows in
// read mode (or, for chip 1, what chip 0 shows: the reader served the other chip) is what a lost
// ID-mode command leaves, as is a busy chip's status: asked again. Each attempt ends with the
// chip back in read mode.
Step ask_id(ReaderLink& link, ProbedChip& chip, const ChipBlock* chip0_block, Answer& answer)
{
    answer = Answer::none;
    for (int attempt = 0; attempt < id_attempts; ++attempt) {
        // Each retry sends one reset more before its ID-mode command: a reader that loses command
        // files at a steady rhythm cannot lose every one, and a chip that missed part of a
        // sequence starts afresh.
        for (int reset = 0; reset < attempt; ++reset)
            send_reset(link, chip.base);
        // A command file the drive does not take (mounted read-only, say) asks nothing: what the
        // chip shows then is no answer to it.
        if (!send_id_mode(link, chip.base))
            return Step::not_sent;
        ChipBlock view{};
        if (!read_block(link, chip.base, view))
            return Step::short_read;
        const bool lost = view == chip.block || (chip0_block && view == *chip0_block)
            || looks_like_erase_status(view.data(), view.size());
        const FlashId id = id_in(view);
        const FlashIdClass kind = classify(id);
        std::vector<bool> protection;
        Protection read = Protection::read;
        if (!lost && kind.present)
            read = read_protection(link, chip.base, id, view, protection);
        const Step back = back_to_read_mode(link, chip, view, !lost);
        if (back != Step::ok)
            return back;
        if (read == Protection::short_read)
            return Step::short_read;
        if (lost || read == Protection::left_id_mode)
            continue;
        chip.id = id;
        chip.kind = kind;
        chip.protection = std::move(protection);
        answer = kind.present ? Answer::id : Answer::unknown_id;
        return Step::ok;
    }
    return Step::ok;
}

// The chip of a rewritable flash cartridge, which has two: it says so and holds no game.
bool rewritable(const ProbedChip& chip)
{
    return chip.kind.flash_cart && !chip.kind.official
        && std::none_of(chip.protection.begin(), chip.protection.end(), [](bool b) { return b; });
}

// Nothing but `chip0` is on the bus where `chip1` would be: nothing drives it there, or the
// first chip shows again through an address line the cartridge leaves unused.
bool nothing_beside(const ProbedChip& chip0, const ProbedChip& chip1)
{
    return all_erased(chip1.block) || chip1.block == chip0.block;
}

CartridgeProbe failed(CartridgeProbe probe, ProbeOutcome outcome, int chip)
{
    probe.outcome = outcome;
    probe.failed_chip = chip;
    probe.chips.clear();
    return probe;
}

CartridgeKind kind_of(const CartridgeProbe& probe)
{
    if (probe.chips.empty())
        return all_erased(probe.header) ? CartridgeKind::empty_slot : CartridgeKind::game;
    // What the chips protect decides first, whatever their type byte says; a chip that protects
    // nothing is a flash cartridge's when it is the flash cartridge's chip.
    const FlashIdClass chip0 = probe.chip0();
    if (!probe.protected_blocks().empty() || (chip0.official && !chip0.flash_cart))
        return CartridgeKind::sold_with_game;
    return CartridgeKind::flash;
}

}  // namespace

bool looks_like_erase_status(const std::uint8_t* bytes, std::size_t length)
{
    if (length < 2)
        return false;
    for (std::size_t i = 1; i < length; ++i)
        if (((bytes[i] ^ bytes[i - 1]) & toggle_bit) == 0)
            return false;
    return true;
}

std::uint32_t CartridgeProbe::size_by_ids() const
{
    std::uint32_t size = 0;
    for (const ProbedChip& chip : chips)
        size += chip.kind.size;
    return size;
}

std::vector<FlashSector> CartridgeProbe::protected_blocks() const
{
    std::vector<FlashSector> blocks;
    for (const ProbedChip& chip : chips) {
        const std::vector<FlashSector> sectors = chip_sectors(chip.kind.size);
        for (std::size_t i = 0; i < sectors.size() && i < chip.protection.size(); ++i)
            if (chip.protection[i])
                blocks.push_back({chip.base + sectors[i].address, sectors[i].size});
    }
    return blocks;
}

CartridgeProbe probe_cartridge(ReaderLink& link, FlashOps& ops, const WaitHooks& hooks)
{
    CartridgeProbe probe;
    std::array<ProbedChip, 2> chips{};
    chips[1].base = chip1_base;

    // No chip is probed while it still erases: it would show status bytes for its ID and its
    // data.
    for (int i = 0; i < 2; ++i) {
        const ProbeOutcome settled
            = settle_erase(link, ops, chips[std::size_t(i)].base, hooks, probe.waited_for_erase);
        if (settled != ProbeOutcome::done)
            return failed(probe, settled, i);
    }
    for (const ProbedChip& chip : chips)
        send_reset(link, chip.base);
    for (int i = 0; i < 2; ++i) {
        ProbedChip& chip = chips[std::size_t(i)];
        if (!read_block(link, chip.base, chip.block))
            return failed(probe, ProbeOutcome::short_read, -1);
        if (looks_like_erase_status(chip.block.data(), chip.block.size()))
            return failed(probe, ProbeOutcome::still_erasing, i);
    }

    // One chip at a time: each is back in read mode before the other is asked.
    auto asked = [&probe](Step step, int chip) {
        switch (step) {
        case Step::short_read: return failed(probe, ProbeOutcome::short_read, -1);
        case Step::not_sent: return failed(probe, ProbeOutcome::not_sent, chip);
        default: return failed(probe, ProbeOutcome::not_returned, chip);
        }
    };
    Answer answer0 = Answer::none;
    Step step = ask_id(link, chips[0], nullptr, answer0);
    if (step != Step::ok)
        return asked(step, 0);
    probe.header = chips[0].block;
    // A chip smaller than 2 MiB is the cartridge's only one; its game fits in it.
    const bool single = answer0 == Answer::id && chips[0].kind.size < flash_cart_chip_size;
    Answer answer1 = Answer::none;
    if (!single) {
        step = ask_id(link, chips[1], &chips[0].block, answer1);
        if (step != Step::ok)
            return asked(step, 1);
    }

    if (answer0 == Answer::id) {
        probe.chips.push_back(chips[0]);
        if (answer1 == Answer::id) {
            probe.chips.push_back(chips[1]);
        } else if (!single && (rewritable(chips[0]) || !nothing_beside(chips[0], chips[1]))) {
            // A flash cartridge always has its second chip; elsewhere something that is not the
            // first chip again drives the bus there: whatever its kind, it was not heard.
            return failed(probe, ProbeOutcome::unanswered, 1);
        }
    } else if (answer1 == Answer::id) {
        // No chip 1 comes without a chip 0: chip 0's answers were lost.
        return failed(probe, ProbeOutcome::unanswered, 0);
    }
    probe.kind = kind_of(probe);
    return probe;
}

}  // namespace harvell
