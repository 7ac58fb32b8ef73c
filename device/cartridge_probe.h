// What a job establishes about the cartridge in the reader before it acts on it: every chip's
// state, not one answer taken for it. A chip still erasing is waited for and reset; each chip's
// ID answer is checked against what a lost command looks like and asked again; which blocks each
// chip protects is read; and every chip is back in read mode, as its first block shows, before
// the probe ends. A chip whose kind cannot be established where one must be ends the probe with
// that chip named: nothing the probe found is then to be acted on.
#pragma once

#include "device/flash_data.h"
#include "device/flash_ops.h"
#include "device/reader_link.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace harvell {

// A chip's first block: in read mode chip 0's holds the game's header; in ID mode a chip shows
// its ID bytes there (the maker at 0, the device at 1, the type at 3) and at each block's start
// whether it protects that block (at 2).
using ChipBlock = std::array<std::uint8_t, header_block_size>;

// ID-mode commands per chip before the probe takes its silence for an answer, and resets sent to
// bring a chip back to read mode before the probe gives up on it.
constexpr int id_attempts = 3;
constexpr int reset_attempts = 3;

struct ProbedChip {
    std::uint32_t base = 0;
    ChipBlock block{};  // its first block in read mode
    FlashId id;         // the ID bytes it showed in ID mode
    FlashIdClass kind;  // what they say: present for a chip that answered with an ID we know
    // Per block of chip_sectors(kind.size): whether the chip protects it.
    std::vector<bool> protection;
};

enum class ProbeOutcome {
    done,
    short_read,     // a read of the cartridge data file came back short
    still_erasing,  // chip `failed_chip` was still erasing at the wait's bound, or its reads show
                    // the status of an erase and the reader gives no reply to wait on
    not_returned,   // chip `failed_chip` did not come back to read mode
    unanswered,     // chip `failed_chip` gave no ID answer where a chip must be: its kind is not
                    // known
    not_sent,       // the command asking chip `failed_chip` for its ID could not be written to
                    // the reader's drive
    reader_gone,    // the reader took no command or gave no reply while a chip was waited for
    stopped,        // the caller's stop ended a wait
};

enum class CartridgeKind {
    empty_slot,      // nothing drives the bus: every byte 0xFF, and no chip answered
    game,            // no chip answered the ID probe: a game cartridge of mask ROM
    flash,           // rewritable: its chips protect nothing and say they are a flash cartridge's
    sold_with_game,  // its chip protects blocks, or says it is a game's: the game is in them
};

struct CartridgeProbe {
    ProbeOutcome outcome = ProbeOutcome::done;
    int failed_chip = -1;
    CartridgeKind kind = CartridgeKind::empty_slot;
    ChipBlock header{};             // chip 0's first block in read mode: the game's header
    bool waited_for_erase = false;  // a chip was still erasing when the probe began
    // The chips that answered, chip 0 first; none for a game cartridge or an empty slot. A
    // flash cartridge has two.
    std::vector<ProbedChip> chips;

    bool ok() const { return outcome == ProbeOutcome::done; }
    // The sum of the chips' sizes; 0 when none answered.
    std::uint32_t size_by_ids() const;
    // Every block a chip protects, as cartridge addresses, ascending.
    std::vector<FlashSector> protected_blocks() const;
    // Chip 0's ID class; not present when no chip answered.
    FlashIdClass chip0() const { return chips.empty() ? FlashIdClass{} : chips.front().kind; }
};

// Probes the cartridge as the file's first comment says. `hooks` serve the wait for a chip that
// is still erasing (its time bound, Stop, the notice that it waits).
CartridgeProbe probe_cartridge(ReaderLink& link, FlashOps& ops, const WaitHooks& hooks);

// Bytes as a busy chip shows them: each read toggles the status bit DQ6, so every byte differs
// from the one before in that bit. Data practically never does, over a whole block.
bool looks_like_erase_status(const std::uint8_t* bytes, std::size_t length);

}  // namespace harvell
