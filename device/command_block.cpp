/*
 * Fields are written straight into the caller's block at fixed offsets, low byte first; the CRC
 * alone goes high byte first. Call stamp_block() last, once fields and payload are in place,
 * because a later change to bytes 0 to 509 leaves the CRC stale.
 */
#include "device/command_block.h"

#include <array>

namespace harvell {

namespace {

// CRC-16/XMODEM: polynomial 0x1021, MSB first, initial value 0, no final XOR.
constexpr std::array<std::uint16_t, 256> make_crc16_table()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // Bits shifted past bit 15 stay until the final mask and don't affect the test. For i = 1,
        // seven shifts give 0x8000 and the eighth gives 0x1021.
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[i] = static_cast<std::uint16_t>(crc & 0xFFFF);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> crc16_table = make_crc16_table();

}  // namespace

std::uint16_t crc16_xmodem(const std::uint8_t* data, std::size_t length)
{
    // Zero length returns 0; the single byte 0x01 picks entry 1 and returns 0x1021.
    unsigned crc = 0;
    for (std::size_t i = 0; i < length; ++i)
        crc = ((crc << 8) ^ crc16_table[((crc >> 8) ^ data[i]) & 0xFF]) & 0xFFFF;
    return static_cast<std::uint16_t>(crc);
}

std::uint16_t block_crc16(const std::uint8_t* block)
{
    return crc16_xmodem(block, block_crc_offset);
}

void put_code(std::uint8_t* block, std::uint16_t code)
{
    block[block_code_offset] = static_cast<std::uint8_t>(code & 0xFF);
    block[block_code_offset + 1] = static_cast<std::uint8_t>(code >> 8);
}

void put_address(std::uint8_t* block, std::uint32_t address)
{
    // 0x123456 goes out as 56 34 12. A fourth byte would land on offset 6, where the value or
    // length starts.
    block[block_address_offset] = static_cast<std::uint8_t>(address & 0xFF);
    block[block_address_offset + 1] = static_cast<std::uint8_t>((address >> 8) & 0xFF);
    block[block_address_offset + 2] = static_cast<std::uint8_t>((address >> 16) & 0xFF);
}

void put_length(std::uint8_t* block, std::uint16_t length)
{
    block[block_length_offset] = static_cast<std::uint8_t>(length & 0xFF);
    block[block_length_offset + 1] = static_cast<std::uint8_t>(length >> 8);
}

void stamp_block(std::uint8_t* block)
{
    // The mark is byte 0, which the CRC covers, so it must be set first.
    block[0] = block_mark;
    const std::uint16_t crc = block_crc16(block);
    block[block_crc_offset] = static_cast<std::uint8_t>(crc >> 8);  // big-endian
    block[block_crc_offset + 1] = static_cast<std::uint8_t>(crc & 0xFF);
}

}  // namespace harvell
