// A game cartridge's ROM smaller than the address space shows up again and again across it: the
// reader sees the same bytes at every multiple of the ROM's size.
#pragma once

#include <cstdint>

namespace harvell {

// The least ROM size a mirror is looked for at: the smallest game cartridge's.
constexpr std::uint32_t smallest_mirror = 16 * 1024;

// The least power of two N from smallest_mirror up, below `size`, such that the `size` bytes
// at `image` are its first N bytes repeated; 0 when there is none (nothing repeats, or `size`
// is no multiple of such an N).
std::uint32_t mirror_period(const std::uint8_t* image, std::uint32_t size);

}  // namespace harvell
