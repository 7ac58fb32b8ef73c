// Flash-chip procedures of a rewritable cartridge (two JEDEC chips of 2 MiB each): the chip
// commands sent as bus cycles, erase with ready polling, and bulk data transfer with
// write-data blocks.
#pragma once

#include "device/flash_data.h"
#include "device/reader_link.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace harvell {

constexpr std::size_t write_data_payload = 502;
constexpr std::size_t staging_blocks = 6144;
constexpr std::size_t max_write_data_length = staging_blocks * write_data_payload;

// A sector erase takes about a second on such chips and some seconds at worst; a minute is
// a generous multiple and still ends the wait when a chip never settles.
constexpr std::uint64_t default_ready_timeout_ms = 60000;

// Sends `cycles` (at most 10), offset by `chip_base`, as one command file.
bool send_cycles(ReaderLink& link, std::uint32_t chip_base, const BusCycle* cycles,
                 std::size_t count);
template <std::size_t N>
bool send_cycles(ReaderLink& link, std::uint32_t chip_base, const std::array<BusCycle, N>& cycles)
{
    return send_cycles(link, chip_base, cycles.data(), N);
}

// How a reset reaches the reader. The chip takes the same three cycles either way.
enum class ResetDelivery {
    one_file,       // one command file of three writes
    single_writes,  // three command files of one write each
};

// Returns the chip at `chip_base` to read mode. False when a command file could not be written.
bool send_reset(ReaderLink& link, std::uint32_t chip_base,
                ResetDelivery delivery = ResetDelivery::one_file);

// Puts the chip at `chip_base` into ID mode: one command file of three writes. False when it
// could not be written.
bool send_id_mode(ReaderLink& link, std::uint32_t chip_base);

// How an erase, or a ready wait, ended. After busy_at_bound and stopped an erase has reset its
// chips (a chip that is still erasing may yet take the reset); after reader_gone and not_sent it
// has not, as the reader could not take it. A wait alone resets nothing.
enum class EraseOutcome {
    ready,          // two reads in a row agreed: the chip is done (a lost erase looks the same)
    busy_at_bound,  // the chip was still busy when the wait's bound came
    reader_gone,    // the reader took no command or gave no reply, pass after pass, or took no
                    // reset after the bound
    not_sent,       // the erase command could not be written, or the sector is out of range:
                    // nothing was waited for
    stopped,        // the caller's stop check ended the wait
};

// What a ready wait asks of its caller, in the waiting thread, pass by pass.
struct WaitHooks {
    // After each pause, with the time the wait has taken so far, so that a front end can show
    // it is waiting. Empty: nobody is told.
    std::function<void(std::uint64_t elapsed_ms)> waiting;
    // After each pause (every pass, a few milliseconds apart): true ends the wait as stopped.
    // Empty: the wait runs to its end.
    std::function<bool()> stop;
    // Longest a wait may take before it gives up.
    std::uint64_t timeout_ms = default_ready_timeout_ms;
};

class FlashOps {
public:
    explicit FlashOps(ReaderLink& link);

    // Sends the erase, waits until the chip is ready and resets it, whatever the wait's outcome
    // but reader_gone.
    EraseOutcome erase_sector(int index, const WaitHooks& hooks);  // 0..69, into sector_map
    // The sector that starts at `address` (chip 1's from chip1_base), in any chip's map.
    EraseOutcome erase_sector_at(std::uint32_t address, const WaitHooks& hooks);
    // Sector k of both chips at once: chip 0's erase, chip 1's, then a wait for each. No reset
    // once both are ready (reads follow); after busy_at_bound or stopped both chips are reset.
    // Once chip 0 has failed the pair has, so chip 1's wait would only add its own bound.
    EraseOutcome erase_sector_pair(int k, const WaitHooks& hooks);  // 0..34
    // Toggle test at the chip base: ready once two successive reads agree. Sleeps 1 ms between
    // passes and asks the hooks after each pause; busy_at_bound at the bound; reader_gone
    // at once after three passes in a row in which the reader took no command or gave no reply
    // (it has gone and will not report ready). Never not_sent.
    EraseOutcome wait_flash_ready(std::uint32_t chip_base, const WaitHooks& hooks);

    // Sends `length` bytes as write-data blocks in one command file (an empty one for 0).
    // False when `length` exceeds max_write_data_length (nothing sent) or the command file
    // could not be written.
    bool write_data(std::uint32_t address, const std::uint8_t* source, std::size_t length);

private:
    bool send_sector_erase(std::uint32_t chip_base, std::uint32_t sector_address);
    EraseOutcome reset_after(EraseOutcome outcome, std::initializer_list<std::uint32_t> chips);

    ReaderLink& link_;
    std::vector<std::uint8_t> staging_;
};

}  // namespace harvell
