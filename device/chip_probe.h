// Reading the flash chip IDs of the cartridge in the reader: how the tool recognises a flash
// cartridge, how big its chips are, and that every chip is back in read mode afterwards.
#pragma once

#include "device/flash_data.h"
#include "device/flash_ops.h"
#include "device/reader_link.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace harvell {

constexpr std::size_t flash_id_read_size = 1024;

// Whether an ID read also reads which blocks the chip protects. In ID mode a chip shows it at
// each block's offset 2 (its ID at 0, 1 and 3): a cartridge sold with its game protects the
// blocks that hold the game; a rewritable one protects none. It costs a read of each block's
// first KiB while the chip is in ID mode, and no command.
enum class Protection { skip, read };

struct FlashIdRead {
    FlashId id;             // bytes the read did not reach are 0
    std::size_t count = 0;  // bytes of the cartridge data file read, of flash_id_read_size
    // With Protection::read, for a chip that answered: per block of chip_sectors(its size),
    // whether it is protected. None when a read came back short or no longer showed the ID.
    std::optional<std::vector<bool>> protection;
    bool complete() const { return count == flash_id_read_size; }
};

// Puts the chip at `chip_base` into ID mode, reads `flash_id_read_size` bytes of the cartridge
// data file at `chip_base` (the maker byte at 0, the device byte at 1, the type byte at 3), and
// the protection when asked, then returns the chip to read mode whatever the reads gave (a reset
// of three single writes). A chip that shows no known ID is asked up to `id_attempts` times: the
// reader may have lost the ID-mode command.
FlashIdRead read_flash_id(ReaderLink& link, std::uint32_t chip_base,
                          IdModeEntry entry = IdModeEntry::id_mode,
                          Protection protection = Protection::skip);

// The blocks of `protection` (per block of chip_sectors(chip_size)) that are protected, as
// cartridge addresses from `chip_base`.
std::vector<FlashSector> protected_blocks(std::uint32_t chip_base, std::uint32_t chip_size,
                                          const std::vector<bool>& protection);

// The first block of a chip, as a dump compares it before and after the ID probe and once more
// after the data read: a chip left in ID mode shows its ID bytes there instead of data.
constexpr std::size_t chip_block_size = 1024;
using ChipBlock = std::array<std::uint8_t, chip_block_size>;

// Reads the first block of the chip at `chip_base`; false when it came back short. It may be the
// first read in its chip: in the second chip a switch read goes first (cartridge_reads.h).
bool read_chip_block(ReaderLink& link, std::uint32_t chip_base, ChipBlock& block);

// Resets sent to bring a chip back to read mode before the probe gives up on it, and ID probes
// of a chip that did not answer (its ID-mode command may have been lost).
constexpr int reset_attempts = 3;
constexpr int id_attempts = 2;

// Reads chip 0's first block, where the cartridge's header is, after an ID read. A reset the
// reader lost leaves the chip in ID mode, where the block shows its ID bytes instead of the
// game: where the chip answered (`answered`, with `id`), the reset (three single writes) is sent
// again, up to `reset_attempts` times, until the block no longer shows them.
void read_first_block_in_read_mode(ReaderLink& link, const FlashId& id, bool answered,
                                   ChipBlock& block);

struct ProbedChip {
    std::uint32_t base = 0;
    ChipBlock block{};    // its first block in read mode
    FlashId id;           // the ID bytes it showed; all 0 when the read came back short
    FlashIdClass kind;    // what they say; not present when it did not answer
    ChipBlock id_view{};  // its first block as it read in ID mode
    // With Protection::read, for a chip that answered: per block of chip_sectors(kind.size),
    // whether it is protected; none when that could not be read.
    std::optional<std::vector<bool>> protection;
};

enum class ProbeOutcome {
    done,
    short_read,    // a block of the cartridge data file came back short
    not_returned,  // a chip did not come back to read mode: `failed_chip`
};

struct CartridgeProbe {
    ProbeOutcome outcome = ProbeOutcome::done;
    int failed_chip = -1;
    std::array<ProbedChip, 2> chips{};

    // The sum over the chips that answered with a known ID; 0 when none did.
    std::uint32_t size_by_ids() const;
    // A chip says it belongs to a rewritable flash cartridge.
    bool flash_cart() const;
    // Chip 0's block reads all 0xFF (nothing drives the bus) and no chip answered.
    bool empty_slot() const;
};

// No cartridge in the slot: its first block reads all 0xFF (nothing drives the bus) and no chip
// answered the ID probe.
bool is_empty_slot(const std::uint8_t* head, std::size_t length, bool chip_answered);

// Readies the cartridge for reading and learns its chips. Resets both chips before reading
// anything and reads each chip's first block; then, one chip at a time (a single chip is
// mirrored at 0x200000), puts it into ID mode, reads its ID and resets it, until its first
// block reads as before and not as in ID mode. The reset is sent up to `reset_attempts` times.
// With Protection::read, each chip that answers also shows which of its blocks it protects.
CartridgeProbe probe_cartridge(ReaderLink& link, Protection protection = Protection::skip);

}  // namespace harvell
