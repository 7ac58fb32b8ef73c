/*
 * Tells from the offset which of the two chips a read falls in and puts an extra read in front
 * where the reader may have to switch chips.
 */
#include "device/cartridge_reads.h"

#include "device/flash_data.h"

namespace harvell {

namespace {

int chip_of(std::uint32_t offset)
{
    return offset >= chip1_base ? 1 : 0;
}

}  // namespace

std::size_t read_switching_chips(ReaderLink& link, std::uint8_t* buffer, std::size_t count,
                                 std::uint32_t offset, ChipSwitch when, std::size_t switch_length)
{
    // The switch read uses the same buffer and its count is ignored. If it is longer than `count`,
    // its bytes stay in the buffer past `count`.
    if (when == ChipSwitch::into_either_chip || chip_of(offset) == 1)
        link.read_cartridge(buffer, switch_length == 0 ? count : switch_length, offset);
    return link.read_cartridge(buffer, count, offset);
}

AscendingReads::AscendingReads(ReaderLink& link, ChipSwitch when, std::size_t switch_length)
    : link_(link),
      when_(when),
      switch_length_(switch_length)
{
}

std::size_t AscendingReads::read(std::uint8_t* buffer, std::size_t count, std::uint32_t offset)
{
    const int chip = chip_of(offset);
    // chip_ starts at -1, so the very first read takes the switching path too.
    if (chip == chip_)
        return link_.read_cartridge(buffer, count, offset);
    chip_ = chip;
    return read_switching_chips(link_, buffer, count, offset, when_, switch_length_);
}

}  // namespace harvell
