// Standard CRC-32 (IEEE 802.3 / zlib, reflected polynomial 0xEDB88320).
#pragma once

#include <cstddef>
#include <cstdint>

namespace harvell {

// CRC-32 of `length` bytes at `data`; 0 for a length of 0 or less.
std::uint32_t crc32(int length, const std::uint8_t* data);

// The CRC-32 of some bytes whose CRC-32 is `crc`, followed by `length` bytes at `data`:
// crc32_continue(crc32(a), b) is the CRC-32 of a then b, and crc32_continue(0, b) that of b.
// One pass gives the CRC of every prefix of an image on the way.
std::uint32_t crc32_continue(std::uint32_t crc, const std::uint8_t* data, std::size_t length);

}  // namespace harvell
