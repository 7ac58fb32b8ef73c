// Layout of the 512-byte command block: field writers and the command codes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace harvell {

constexpr std::uint16_t code_prepare = 0x0108;
constexpr std::uint16_t code_write_byte = 0x0208;
constexpr std::uint16_t code_read_byte = 0x0308;
constexpr std::uint16_t code_write_data = 0x0408;
constexpr std::uint16_t code_key_request = 0x04F0;

constexpr std::uint8_t block_mark = 0x5A;
constexpr int block_code_offset = 1;
constexpr int block_address_offset = 3;
constexpr int block_value_offset = 6;
constexpr int block_length_offset = 6;
constexpr int block_payload_offset = 8;
constexpr int block_crc_offset = 510;

// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR).
std::uint16_t crc16_xmodem(const std::uint8_t* data, std::size_t length);
// CRC-16/XMODEM of the block's bytes 0..509: what its last two bytes carry, big-endian.
std::uint16_t block_crc16(const std::uint8_t* block);

void put_code(std::uint8_t* block, std::uint16_t code);
// Only the low 24 bits travel.
void put_address(std::uint8_t* block, std::uint32_t address);
void put_length(std::uint8_t* block, std::uint16_t length);
// Sets the mark and the CRC, as the block is sent.
void stamp_block(std::uint8_t* block);

}  // namespace harvell
