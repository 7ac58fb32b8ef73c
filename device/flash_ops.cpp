/*
 * Turns chip operations into command files for the reader: resets, ID mode, sector erases and
 * framed data writes. The free functions shift chip-relative bus cycles to the chip's place in the
 * cartridge, and the class builds on them. An erase is sent first, then the chip's base is polled
 * until the wait ends, and the outcome decides whether a reset follows. Data writes stand apart
 * from that path: they fill a buffer kept between calls and send it without polling the chip.
 */
#include "device/flash_ops.h"

#include "device/command_block.h"

#include <algorithm>

namespace harvell {

namespace {

constexpr unsigned ready_poll_pause_ms = 1;
// Polls in a row in which the reader took no command or gave no reply. A reader that has gone
// will not report ready later, so the wait ends here instead of at the time bound.
constexpr int max_unanswered_polls = 3;

}  // namespace

bool send_cycles(ReaderLink& link, std::uint32_t chip_base, const BusCycle* cycles,
                 std::size_t count)
{
    // The cycle tables are shared constants with chip-relative addresses, so the offset goes into
    // a copy.
    std::vector<BusCycle> offset(cycles, cycles + count);
    for (BusCycle& cycle : offset)
        cycle.address += chip_base;
    return link.cmd_write_sequence(offset);
}

bool send_reset(ReaderLink& link, std::uint32_t chip_base, ResetDelivery delivery)
{
    if (delivery == ResetDelivery::one_file)
        return send_cycles(link, chip_base, reset_cycles);
    bool sent = true;
    // The call stands before `&& sent`, so a failed write does not keep the later cycles from
    // being sent, yet it still makes the result false.
    for (const BusCycle& cycle : reset_cycles)
        sent = link.cmd_write_byte(chip_base + cycle.address, cycle.value) && sent;
    return sent;
}

bool send_id_mode(ReaderLink& link, std::uint32_t chip_base)
{
    return send_cycles(link, chip_base, id_mode_cycles);
}

FlashOps::FlashOps(ReaderLink& link)
    : link_(link)
{
}

bool FlashOps::send_sector_erase(std::uint32_t chip_base, std::uint32_t sector_address)
{
    std::array<BusCycle, sector_erase_cycles.size()> cycles = sector_erase_cycles;
    // The address must be relative to the chip, because send_cycles adds chip_base to every cycle.
    // Sector address 0x210000 on chip 1 is stored as 0x10000 and goes out as 0x210000 again.
    cycles.back().address = sector_address - chip_base;
    return send_cycles(link_, chip_base, cycles);
}

EraseOutcome FlashOps::wait_flash_ready(std::uint32_t chip_base, const WaitHooks& hooks)
{
    Platform& platform = link_.platform();
    const std::uint64_t start = platform.now_ms();
    int unanswered = 0;
    for (;;) {
        // While a chip erases, a status bit flips from one read to the next, so two equal bytes
        // mean it has settled. Both reads must come from the chip itself, not from a cache.
        const std::optional<std::uint8_t> a = link_.cmd_read_byte(chip_base);
        const std::optional<std::uint8_t> b = link_.cmd_read_byte(chip_base);
        if (a && b && *a == *b)
            return EraseOutcome::ready;
        // One missing reply makes the whole pass unanswered; one fully answered pass sets the
        // count back to zero, so only an unbroken run of failures ends the wait.
        unanswered = a && b ? 0 : unanswered + 1;
        if (unanswered >= max_unanswered_polls)
            return EraseOutcome::reader_gone;
        // Checked after the reads, so even a bound of 0 gets one full pass.
        if (platform.now_ms() - start >= hooks.timeout_ms)
            return EraseOutcome::busy_at_bound;
        platform.sleep_ms(ready_poll_pause_ms);
        if (hooks.waiting)
            hooks.waiting(platform.now_ms() - start);
        if (hooks.stop && hooks.stop())
            return EraseOutcome::stopped;
    }
}

// Resets each of `chips` after the wait's `outcome` where the reader can take it.
EraseOutcome FlashOps::reset_after(EraseOutcome outcome, std::initializer_list<std::uint32_t> chips)
{
    if (outcome == EraseOutcome::reader_gone || outcome == EraseOutcome::not_sent)
        return outcome;
    bool taken = true;
    for (std::uint32_t chip_base : chips)
        taken = send_reset(link_, chip_base) && taken;
    // A reset that fails turns only busy_at_bound into reader_gone. After ready or stopped the
    // wait's own outcome stands.
    return !taken && outcome == EraseOutcome::busy_at_bound ? EraseOutcome::reader_gone : outcome;
}

EraseOutcome FlashOps::erase_sector(int index, const WaitHooks& hooks)
{
    if (index < 0 || index >= sector_count)
        return EraseOutcome::not_sent;
    return erase_sector_at(sector_map[static_cast<std::size_t>(index)].address, hooks);
}

EraseOutcome FlashOps::erase_sector_at(std::uint32_t address, const WaitHooks& hooks)
{
    const std::uint32_t chip_base = address >= chip1_base ? chip1_base : 0;
    if (!send_sector_erase(chip_base, address))
        return EraseOutcome::not_sent;
    // Also after a ready wait: the chip is left in read mode.
    return reset_after(wait_flash_ready(chip_base, hooks), {chip_base});
}

EraseOutcome FlashOps::erase_sector_pair(int k, const WaitHooks& hooks)
{
    if (k < 0 || k >= sectors_per_chip)
        return EraseOutcome::not_sent;
    const std::size_t chip0_sector = static_cast<std::size_t>(k);
    // The map lists chip 0's sectors and then chip 1's, so k = 2 pairs entries 2 and 37. Both
    // erases go out before any wait, which is what lets the chips work at the same time.
    if (!send_sector_erase(0, sector_map[chip0_sector].address)
        || !send_sector_erase(chip1_base, sector_map[sectors_per_chip + chip0_sector].address))
        return EraseOutcome::not_sent;
    // Each wait starts its own clock: the pair may take up to twice hooks.timeout_ms, and the
    // elapsed time given to the waiting hook starts over for chip 1.
    EraseOutcome outcome = wait_flash_ready(0, hooks);
    if (outcome == EraseOutcome::ready)
        outcome = wait_flash_ready(chip1_base, hooks);
    if (outcome == EraseOutcome::ready)
        return outcome;
    return reset_after(outcome, {0, chip1_base});
}

bool FlashOps::write_data(std::uint32_t address, const std::uint8_t* source, std::size_t length)
{
    if (length > max_write_data_length)
        return false;
    // Rounds up: 502 bytes make one block, 503 make two. Zero is handled apart because length - 1
    // would wrap around.
    const std::size_t blocks = length == 0 ? 0 : (length - 1) / write_data_payload + 1;
    // Refills every byte, so a short last block is padded with 0xFF and not with data of an
    // earlier call.
    staging_.assign(blocks * command_block_size, std::uint8_t{0xFF});
    std::uint32_t block_address = address;
    for (std::size_t j = 0; j < blocks; ++j) {
        std::uint8_t* block = staging_.data() + j * command_block_size;
        const std::size_t payload = std::min(write_data_payload, length - j * write_data_payload);
        put_code(block, code_write_data);
        put_address(block, block_address);
        put_length(block, static_cast<std::uint16_t>(payload));
        std::copy(source + j * write_data_payload, source + j * write_data_payload + payload,
                  block + block_payload_offset);
        block_address += static_cast<std::uint32_t>(payload);
    }
    return link_.send_command_blocks(staging_.data(), blocks * command_block_size);
}

}  // namespace harvell
