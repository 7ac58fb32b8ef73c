// The cartridge's address space as the reader serves it, and the few facts about its bytes that
// every layer above asks: its size, where the second chip starts, the block that holds the
// header, what erased flash reads as.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace harvell {

// The cartridge data file shows the cartridge from address 0 to here: two chips of 2 MiB.
constexpr std::uint32_t cartridge_size = 0x400000;
constexpr std::uint32_t chip1_base = 0x200000;
// Chip 0's first KiB, which holds the game's header: what identifies the cartridge, and the
// block the probe reads of each chip.
constexpr std::size_t header_block_size = 1024;

constexpr std::uint8_t erased_byte = 0xFF;

inline bool all_erased(const std::uint8_t* bytes, std::size_t length)
{
    return std::all_of(bytes, bytes + length, [](std::uint8_t b) { return b == erased_byte; });
}

template <typename Bytes> bool all_erased(const Bytes& bytes)
{
    return all_erased(bytes.data(), bytes.size());
}

inline int chip_of(std::uint32_t address)
{
    return address >= chip1_base ? 1 : 0;
}

}  // namespace harvell
