// The host's side of the reader's files, written independently of the device layer:
// command blocks with their CRC, whole command files, and unbuffered reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace harvell::test {

using Bytes = std::vector<std::uint8_t>;

enum : std::uint16_t {
    code_prepare = 0x0108,
    code_write_byte = 0x0208,
    code_read_byte = 0x0308,
    code_write_data = 0x0408,
    code_key_request = 0x04F0,
};

// CRC-16/XMODEM, bit by bit.
std::uint16_t crc16_xmodem(const std::uint8_t* data, std::size_t length);

// A 512-byte block with mark and CRC stamped.
Bytes command_block(std::uint16_t code, std::uint32_t address = 0, std::uint8_t value = 0);
void stamp(std::uint8_t* block);  // sets mark and CRC
Bytes write_data_blocks(std::uint32_t address, const Bytes& data);

struct Step {
    std::uint32_t address;
    std::uint8_t value;
};
Bytes write_byte_blocks(const std::vector<Step>& steps);
std::vector<Step> reset_steps(std::uint32_t chip_base);
std::vector<Step> id_mode_steps(std::uint32_t chip_base);
std::vector<Step> sector_erase_steps(std::uint32_t chip_base, std::uint32_t sector);

Bytes operator+(Bytes a, const Bytes& b);

// The host's header encipherment, done here with libgcrypt: Blowfish ECB over the first
// 256 bytes, each 32-bit half little-endian.
void encipher_header(const std::uint8_t* key, std::uint8_t* data);

// As the Linux host writes a command file: create or truncate, one write, fsync, close.
bool write_command_file(const std::string& path, const Bytes& data);
// As Wine writes it for CREATE_ALWAYS: open read-write, truncate, one write, close.
bool write_command_file_wine_style(const std::string& path, const Bytes& data);

// As a shell redirection writes it: open, dup2 onto another descriptor, close the first,
// write, close.
bool write_command_file_shell_style(const std::string& path, const Bytes& data);

// O_DIRECT read of `length` bytes at `offset`; the bytes read (short when the file says so).
// Sets `ok` false when open or read fails.
Bytes read_direct(const std::string& path, std::uint64_t offset, std::size_t length,
                  bool* ok = nullptr);

}  // namespace harvell::test
