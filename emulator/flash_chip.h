// One cartridge chip on the bus (up to 2 MiB): a JEDEC command state machine over its array.
// The same class plays the rewritable flash chip, the flash chip of an official cartridge
// with its protected blocks, and the mask ROM of a game cartridge; what differs is data
// (ChipProfile), not code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace harvell::emulator {

// The address window of one chip; a smaller chip repeats through it.
constexpr std::uint32_t chip_size = 0x200000;

// Command-cycle addresses, relative to the chip base.
constexpr std::uint32_t unlock_address1 = 0x5555;
constexpr std::uint32_t unlock_address2 = 0x2AAA;

enum class Opcode : std::uint8_t {
    Unlock1 = 0xAA,
    Unlock2 = 0x55,
    Reset = 0xF0,
    Autoselect = 0x90,
    Program = 0xA0,
    EraseSetup = 0x80,
    SectorErase = 0x30,
    ChipErase = 0x10,
};

// Status bits read while an erase runs: DQ6 and DQ2 toggle, DQ3 erase timer, DQ7 reads 0.
constexpr std::uint8_t status_dq6 = 0x40;
constexpr std::uint8_t status_dq3 = 0x08;
constexpr std::uint8_t status_dq2 = 0x04;

struct Sector {
    std::uint32_t start = 0;  // relative to the chip base
    std::uint32_t size = 0;
};

// The boot-block layout of a chip of `size` bytes: sectors of 64 KiB, then 32, 8, 8 and 16 KiB
// at its top.
Sector sector_at(std::uint32_t offset, std::uint32_t size = chip_size);

struct ChipId {
    std::uint8_t maker = 0;
    std::uint8_t device = 0;
    std::uint8_t type = 0;  // shown at offset 3
};

// How long the chip's work takes. An erase keeps the chip busy for at least `busy_reads` status
// reads and at least the longer of `busy_ms` and `erase_ms_per_sector` for each sector it clears
// (one for a sector erase, every unprotected one for a chip erase). Each byte the reader
// programs takes `program_us_per_byte`; the reader spends that time before it takes its next
// command (Reader). The defaults keep the tests fast; a real chip takes about 700 ms a sector
// and 9 us a byte.
struct ChipTiming {
    std::uint32_t busy_reads = 3;
    std::uint64_t busy_ms = 0;
    bool never_ready = false;
    std::uint64_t erase_ms_per_sector = 0;
    std::uint64_t program_us_per_byte = 0;
};

struct ChipProfile {
    bool writable = true;      // false: a mask ROM, erase and program change nothing
    std::optional<ChipId> id;  // none: the chip ignores the autoselect command
    ChipTiming timing;
    std::uint32_t size = chip_size;  // 512 KiB, 1 MiB or 2 MiB
    // Starts of the protected sectors, relative to the chip: erase and program leave them as
    // they are, and ID mode shows 01 at their offset 2.
    std::vector<std::uint32_t> protected_sectors;
    bool ignores_reset = false;  // a faulty chip: once in ID mode, no reset takes it out
};

enum class ChipMode { Read, Autoselect, Erasing };

// Where a chip stands within a command sequence.
enum class Cycle {
    Idle,
    Unlocked1,       // got AA at 5555
    Unlocked2,       // got 55 at 2AAA
    ProgramSetup,    // got A0: the next write programs
    EraseSetup,      // got 80
    EraseUnlocked1,  // got AA at 5555 after 80
    EraseUnlocked2,  // got 55 at 2AAA after 80
};

// What a bus write started, for the reader's log.
struct WriteEffect {
    enum class Kind { None, SectorErase, ChipErase, Program } kind = Kind::None;
    std::uint32_t offset = 0;  // sector start for an erase, byte offset for a program
};

class FlashChip {
public:
    explicit FlashChip(ChipProfile profile);

    // Bus cycles as the cartridge connector sees them. `offset` is relative to the chip base.
    std::uint8_t read(std::uint32_t offset);
    WriteEffect write(std::uint32_t offset, std::uint8_t value);

    // The reader's own programming of a data byte (old AND new). False when the chip could
    // not take it: busy erasing, or not writable.
    bool program(std::uint32_t offset, std::uint8_t value);

    // Time passes for a running erase.
    void advance(std::uint64_t ms);
    // How long the reader's programming of one byte takes.
    std::uint64_t program_us_per_byte() const { return profile_.timing.program_us_per_byte; }

    // The array without a bus cycle (for saving and tests).
    std::uint8_t peek(std::uint32_t offset) const { return array_[offset % array_.size()]; }
    void load(const std::uint8_t* data, std::size_t length);  // from offset 0; rest stays

    // Makes the chip a faulty one that resets do not take out of ID mode.
    void ignore_resets() { profile_.ignores_reset = true; }

    ChipMode mode() const { return mode_; }
    Cycle cycle() const { return cycle_; }
    bool busy() const { return mode_ == ChipMode::Erasing; }

private:
    std::uint8_t status_read(std::uint32_t offset);
    std::uint8_t id_read(std::uint32_t offset) const;
    void command(std::uint32_t offset, std::uint8_t value, WriteEffect& effect);
    void erase_command(std::uint32_t offset, std::uint8_t value, WriteEffect& effect);
    void start_erase(Sector sector);
    bool is_protected(std::uint32_t offset) const;
    bool erase_done() const;
    void store(std::uint32_t offset, std::uint8_t value);
    void reset();

    ChipProfile profile_;
    std::vector<std::uint8_t> array_;
    ChipMode mode_ = ChipMode::Read;
    Cycle cycle_ = Cycle::Idle;
    Sector erasing_{};
    std::uint32_t status_reads_ = 0;
    std::uint64_t busy_elapsed_ms_ = 0;
    std::uint64_t erase_ms_ = 0;  // how long the running erase takes
    std::uint8_t toggle_dq6_ = 0;
    std::uint8_t toggle_dq2_ = 0;
};

}  // namespace harvell::emulator
