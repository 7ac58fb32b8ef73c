/*
 * Turns bus cycles into the behaviour of a flash chip: write() feeds a state machine of command
 * cycles, and read() answers with array data, ID bytes or erase status, depending on the mode. An
 * erase clears the array at once and then only acts busy; status reads and advance() bring its end
 * nearer, and the next read, write or program that finds it done returns the chip to Read mode.
 * These entry points wrap offsets at the chip's size.
 */
#include "emulator/flash_chip.h"

#include <algorithm>
#include <utility>

namespace harvell::emulator {

namespace {

constexpr std::uint32_t main_sector_size = 0x10000;

// The boot sectors, from the start of the chip's top 64 KiB.
constexpr Sector boot_sectors[]
    = {{0, 0x8000}, {0x8000, 0x2000}, {0xA000, 0x2000}, {0xC000, 0x4000}};

constexpr std::uint8_t erased = 0xFF;

bool is(std::uint8_t value, Opcode opcode)
{
    return value == static_cast<std::uint8_t>(opcode);
}

}  // namespace

Sector sector_at(std::uint32_t offset, std::uint32_t size)
{
    offset %= size;
    const std::uint32_t boot_block_start = size - main_sector_size;
    if (offset < boot_block_start)
        return {offset / main_sector_size * main_sector_size, main_sector_size};
    // The table ascends, so the first sector whose end lies above the offset is the right one. In
    // a 2 MiB chip, 1F9000 is past the end of the first boot sector (1F8000) but below that of the
    // second (1FA000), which gives 8 KiB from 1F8000.
    for (const Sector& s : boot_sectors)
        if (offset < boot_block_start + s.start + s.size)
            return {boot_block_start + s.start, s.size};
    return {};  // unreachable: the boot sectors cover the rest of the chip
}

FlashChip::FlashChip(ChipProfile profile)
    : profile_(std::move(profile)),
      array_(profile_.size, erased)
{
}

void FlashChip::load(const std::uint8_t* data, std::size_t length)
{
    std::copy(data, data + std::min<std::size_t>(length, array_.size()), array_.begin());
}

bool FlashChip::is_protected(std::uint32_t offset) const
{
    // The list holds sector starts only, so the offset is brought down to the start of its sector
    // before the search.
    const std::vector<std::uint32_t>& list = profile_.protected_sectors;
    return std::find(list.begin(), list.end(), sector_at(offset, profile_.size).start)
        != list.end();
}

std::uint8_t FlashChip::read(std::uint32_t offset)
{
    offset %= profile_.size;
    if (mode_ == ChipMode::Erasing) {
        // status_read() does the counting: with busy_reads 3 and no time to wait, three reads
        // return status and the fourth returns array data.
        if (!erase_done())
            return status_read(offset);
        mode_ = ChipMode::Read;
    }
    if (mode_ == ChipMode::Autoselect)
        return id_read(offset);
    return array_[offset];
}

std::uint8_t FlashChip::status_read(std::uint32_t offset)
{
    ++status_reads_;
    // The toggles keep their state between reads, so two reads in a row differ while the erase
    // runs. From both at 0, reads within the sector give 4C, 08, 4C; reads elsewhere give 48, 08,
    // 48.
    toggle_dq6_ ^= status_dq6;
    // DQ2 toggles only on reads within the sector being erased.
    std::uint8_t dq2 = 0;
    if (offset >= erasing_.start && offset < erasing_.start + erasing_.size)
        dq2 = toggle_dq2_ ^= status_dq2;
    // DQ7 reads the complement of the erased value's bit 7 until the erase is done.
    return static_cast<std::uint8_t>(toggle_dq6_ | status_dq3 | dq2);
}

std::uint8_t FlashChip::id_read(std::uint32_t offset) const
{
    // Only the low address byte picks the field, so the ID repeats every 256 bytes, while offset 2
    // answers for the sector that holds the address. The id is there to dereference because
    // command() enters Autoselect only for a chip that has one.
    switch (offset & 0xFF) {
    case 0: return profile_.id->maker;
    case 1: return profile_.id->device;
    case 2: return is_protected(offset) ? 0x01 : 0x00;
    case 3: return profile_.id->type;
    default: return 0x00;
    }
}

bool FlashChip::erase_done() const
{
    return !profile_.timing.never_ready && status_reads_ >= profile_.timing.busy_reads
        && busy_elapsed_ms_ >= erase_ms_;
}

void FlashChip::advance(std::uint64_t ms)
{
    if (mode_ == ChipMode::Erasing)
        busy_elapsed_ms_ += ms;
}

WriteEffect FlashChip::write(std::uint32_t offset, std::uint8_t value)
{
    offset %= profile_.size;
    WriteEffect effect;
    if (mode_ == ChipMode::Erasing) {
        if (!erase_done())
            return effect;  // an embedded erase ignores every command
        mode_ = ChipMode::Read;
    }
    command(offset, value, effect);
    return effect;
}

void FlashChip::command(std::uint32_t offset, std::uint8_t value, WriteEffect& effect)
{
    // The cycles advance in Read and in Autoselect mode alike, so a new command can start from ID
    // mode. A wrong byte or address drops the sequence to Idle, and that byte is not tried again
    // as the start of a new one.
    switch (cycle_) {
    case Cycle::Idle:
        if (offset == unlock_address1 && is(value, Opcode::Unlock1))
            cycle_ = Cycle::Unlocked1;
        else if (is(value, Opcode::Reset))
            reset();
        return;
    case Cycle::Unlocked1:
        cycle_ = offset == unlock_address2 && is(value, Opcode::Unlock2) ? Cycle::Unlocked2
                                                                         : Cycle::Idle;
        return;
    case Cycle::Unlocked2:
        cycle_ = Cycle::Idle;
        if (offset != unlock_address1)
            return;
        if (is(value, Opcode::Reset)) {
            reset();
        } else if (is(value, Opcode::Autoselect)) {
            if (profile_.id)
                mode_ = ChipMode::Autoselect;
        } else if (is(value, Opcode::Program)) {
            cycle_ = Cycle::ProgramSetup;
        } else if (is(value, Opcode::EraseSetup)) {
            cycle_ = Cycle::EraseSetup;
        }
        return;
    case Cycle::ProgramSetup:
        // One setup covers one byte: the next byte needs the whole sequence again. When program()
        // refuses, the effect stays None.
        cycle_ = Cycle::Idle;
        if (program(offset, value))
            effect = {WriteEffect::Kind::Program, offset};
        return;
    case Cycle::EraseSetup:
    case Cycle::EraseUnlocked1:
    case Cycle::EraseUnlocked2: erase_command(offset, value, effect); return;
    }
}

void FlashChip::reset()
{
    // Both callers have cycle_ at Idle already, so only the mode is left to set. A chip that
    // ignores resets can still leave ID mode through an erase, which sets the mode itself.
    if (!(profile_.ignores_reset && mode_ == ChipMode::Autoselect))
        mode_ = ChipMode::Read;
}

void FlashChip::erase_command(std::uint32_t offset, std::uint8_t value, WriteEffect& effect)
{
    if (cycle_ == Cycle::EraseSetup) {
        cycle_ = offset == unlock_address1 && is(value, Opcode::Unlock1) ? Cycle::EraseUnlocked1
                                                                         : Cycle::Idle;
        return;
    }
    if (cycle_ == Cycle::EraseUnlocked1) {
        cycle_ = offset == unlock_address2 && is(value, Opcode::Unlock2) ? Cycle::EraseUnlocked2
                                                                         : Cycle::Idle;
        return;
    }
    // The sixth and last cycle. A sector erase may be written to any offset in its sector; a chip
    // erase counts only at 5555.
    cycle_ = Cycle::Idle;
    if (is(value, Opcode::SectorErase)) {
        // A protected sector's erase ends at once and changes nothing.
        if (!profile_.writable || is_protected(offset))
            return;
        start_erase(sector_at(offset, profile_.size));
        effect = {WriteEffect::Kind::SectorErase, erasing_.start};
    } else if (is(value, Opcode::ChipErase) && offset == unlock_address1) {
        if (!profile_.writable)
            return;
        start_erase({0, profile_.size});
        effect = {WriteEffect::Kind::ChipErase, 0};
    }
}

void FlashChip::start_erase(Sector sector)
{
    // A chip erase passes over the protected sectors, and takes no time for them.
    std::uint64_t cleared = 0;
    for (std::uint32_t o = sector.start; o < sector.start + sector.size;) {
        const Sector s = sector_at(o, profile_.size);
        if (!is_protected(s.start)) {
            std::fill_n(array_.begin() + s.start, s.size, erased);
            ++cleared;
        }
        // Sectors differ in size, so the walk goes from the end of one to the next rather than by
        // a fixed step.
        o = s.start + s.size;
    }
    erasing_ = sector;
    mode_ = ChipMode::Erasing;
    status_reads_ = 0;
    busy_elapsed_ms_ = 0;
    // A 2 MiB chip has 31 main and 4 boot sectors; with 2 of the 35 protected and 700 ms a sector
    // this gives 33 * 700 = 23100 ms. With all of them protected, busy_ms alone counts.
    erase_ms_ = std::max(profile_.timing.busy_ms, cleared * profile_.timing.erase_ms_per_sector);
}

bool FlashChip::program(std::uint32_t offset, std::uint8_t value)
{
    offset %= profile_.size;
    if (mode_ == ChipMode::Erasing) {
        if (!erase_done())
            return false;
        mode_ = ChipMode::Read;
    }
    // Both the command sequence and the reader's direct programming pass through here, so
    // protection holds for either.
    if (!profile_.writable || is_protected(offset))
        return false;
    store(offset, value);
    return true;
}

void FlashChip::store(std::uint32_t offset, std::uint8_t value)
{
    // NOR cells: programming only clears bits.
    array_[offset] = static_cast<std::uint8_t>(array_[offset] & value);
}

}  // namespace harvell::emulator
