// The command channel to the reader: its three device files, the 512-byte command blocks
// and the commands built from them, plus finding the reader's drive.
// Owns the program-wide device state (device root, firmware record, device name).
#pragma once

#include "platform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace harvell {

constexpr std::size_t command_block_size = 512;
constexpr std::uint32_t firmware_offset = 0x8000;

// CRC-16/XMODEM of the block's bytes 0..509.
std::uint16_t block_crc16(const std::uint8_t* block);

class ReaderLink {
public:
    explicit ReaderLink(Platform& platform = system_platform());

    Platform& platform() { return platform_; }

    // Discovery: the first removable drive whose label and firmware string start with
    // `prefix` (first three characters) or "GEN". Prints "FW:..." for every drive whose
    // label passes. On success sets the device root and the device name.
    bool find_device(const char* prefix);
    // Takes `root` as the reader's drive without scanning or testing a label; the firmware
    // test still applies. For a user who names the drive.
    bool use_device_at(const std::string& root, const char* prefix);

    const std::string& device_root() const { return root_; }
    const std::string& device_name() const { return name_; }

    std::string command_file() const;
    std::string status_file() const;
    std::string cartridge_file() const;

    // Stamps mark and CRC into each block of `buffer` and writes it as one command file.
    // `length` is a multiple of 512. Returns false when the file could not be written.
    bool send_command_blocks(std::uint8_t* buffer, std::size_t length);
    // Reads `count` bytes at `offset` in 1024-byte pieces, stopping at the first short
    // piece. `buffer` must hold `count` rounded up to a multiple of 1024. Returns the total.
    std::size_t read_device_file(const std::string& path, std::uint8_t* buffer,
                                 std::size_t count, std::uint32_t offset);
    std::size_t read_cartridge(std::uint8_t* buffer, std::size_t count, std::uint32_t offset);
    std::size_t write_whole_file(const std::string& path, const std::uint8_t* data,
                                 std::size_t length);

    void cmd_prepare();
    void cmd_write_byte(std::uint32_t address, std::uint8_t value);
    // At most 10 writes in one command file.
    void cmd_write_sequence(const std::uint32_t* addresses, const std::uint8_t* values,
                            int count);
    // The cartridge byte at `address`, or nothing when the status file could not be read.
    std::optional<std::uint8_t> cmd_read_byte(std::uint32_t address);
    // Reads the 2048-byte key reply into `buffer`; bytes 0..7 are the key.
    std::size_t cmd_key_request(std::uint8_t* buffer);

private:
    Platform& platform_;
    std::string root_;
    std::string name_;
    std::array<std::uint8_t, 1024> firmware_record_{};
};

}  // namespace harvell
