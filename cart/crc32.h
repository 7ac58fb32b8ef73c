// Standard CRC-32 (IEEE 802.3 / zlib, reflected polynomial 0xEDB88320).
#pragma once

#include <cstdint>

namespace harvell {

// CRC-32 of `length` bytes at `data`; 0 for a length of 0 or less.
std::uint32_t crc32(int length, const std::uint8_t* data);

}  // namespace harvell
