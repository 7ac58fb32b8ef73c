// Reads of the cartridge data file as the reader serves it: one chip at a time. The first read in
// the second chip (from chip1_base) after a read in the first only switches chips, and what it
// brings is not the cartridge's: that read is made twice, the first time as a switch read whose
// bytes are overwritten.
#pragma once

#include "device/reader_link.h"

#include <cstddef>
#include <cstdint>

namespace harvell {

// Where a read that may be the first in its chip gets a switch read first.
enum class ChipSwitch {
    // In the second chip only, as the reader wants it.
    into_second_chip,
    // In either chip: for a caller that cannot tell which chip the reader served last (after
    // writes, or between reads here and there). It costs a read and never misses a switch.
    into_either_chip,
};

// Reads `count` bytes at `offset` as ReaderLink::read_cartridge does, for a read that may be the
// first in its chip: where `when` calls for one, a switch read of `switch_length` bytes at
// `offset` (the whole `count` when 0) goes first. `buffer` holds the larger of the two, rounded
// up to a multiple of 1024. Returns what the read proper brought.
std::size_t read_switching_chips(ReaderLink& link, std::uint8_t* buffer, std::size_t count,
                                 std::uint32_t offset, ChipSwitch when,
                                 std::size_t switch_length = 0);

// Reads in ascending order through the cartridge, as a dump and a read-back do: the first read in
// each chip goes through read_switching_chips(), the others are plain reads.
class AscendingReads {
public:
    AscendingReads(ReaderLink& link, ChipSwitch when, std::size_t switch_length = 0);

    std::size_t read(std::uint8_t* buffer, std::size_t count, std::uint32_t offset);

private:
    ReaderLink& link_;
    ChipSwitch when_;
    std::size_t switch_length_;
    int chip_ = -1;  // the chip of the last read; none yet
};

}  // namespace harvell
