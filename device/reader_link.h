// The command channel to the reader: its three device files, the 512-byte command blocks
// and the commands built from them (reader_link.cpp), plus finding the reader's drive
// (reader_search.cpp). Holds the device root and the device name of the reader last found, and
// which of the cartridge's two chips the reader served last.
#pragma once

#include "device/bus_cycle.h"
#include "device/cartridge_space.h"
#include "device/discovery.h"
#include "device/platform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace harvell {

constexpr std::size_t command_block_size = 512;
constexpr std::size_t max_sequence_writes = 10;
constexpr std::uint32_t firmware_offset = 0x8000;
constexpr std::size_t firmware_record_size = 1024;
constexpr std::size_t firmware_text_size = 16;
constexpr std::size_t key_reply_size = 2048;

constexpr const char* command_file_name = "CMD.CMD";
constexpr const char* status_file_name = "V-DRIVER.DMP";
constexpr const char* cartridge_file_name = "DUMP.ROM";

// The reader serves the cartridge data file one chip at a time: the first read in the other chip
// only switches chips and brings what is not the cartridge's. The link makes such a switch read
// first, at most this long, wherever the reader may be serving the other chip.
constexpr std::size_t chip_switch_read_size = 4096;

class ReaderLink {
public:
    explicit ReaderLink(Platform& platform);

    Platform& platform() { return platform_; }

    // Discovery: the first removable drive whose label and firmware string start with
    // `prefix` (first three characters) or "GEN", among `listed_drives` (drives the user
    // names, examined first) and then the platform's drives. On success sets the device root
    // and the device name; on failure the device root is cleared (nothing is sent until a
    // reader is found again) and the device name stays as it was. A firmware read that fails
    // or comes back short fails the drive.
    Discovery find_device(const char* prefix, const std::vector<Drive>& listed_drives = {});
    // Takes `root` as the reader's drive without scanning or testing a label; the firmware
    // test still applies. For a user who names the drive. An empty root examines nothing.
    Discovery use_device_at(const std::string& root, const char* prefix);

    const std::string& device_root() const { return root_; }
    const std::string& device_name() const { return name_; }

    // One job at a time per reader, across every process of the machine and every user: an OS
    // lock on the reader's status file, opened read-only, held while the result lives. Nothing
    // is created on the reader's drive. An error when no reader has been found.
    LockAttempt lock_reader();

    // Paths of the device files; empty while no reader has been found.
    std::string command_file() const;
    std::string status_file() const;
    std::string cartridge_file() const;

    // Stamps mark and CRC into each block of `buffer` and writes it as one command file.
    // `length` is a multiple of 512. False when the file could not be written (or no
    // reader has been found). Afterwards the reader may serve either chip.
    bool send_command_blocks(std::uint8_t* buffer, std::size_t length);
    // Reads `count` bytes at `offset` in 1024-byte pieces, stopping at the first short
    // piece. `buffer` must hold `count` rounded up to a multiple of 1024. Returns the total;
    // 0 and the buffer untouched when the file cannot be opened.
    std::size_t read_device_file(const std::string& path, std::uint8_t* buffer, std::size_t count,
                                 std::uint32_t offset);
    // The cartridge's bytes at `offset`, as read_device_file() reads them; where the reader may
    // be serving the other chip, after a switch read (into `buffer`, overwritten). Every read
    // of the cartridge goes through here.
    std::size_t read_cartridge(std::uint8_t* buffer, std::size_t count, std::uint32_t offset);

    // Each command returns whether its command file was written.
    bool cmd_prepare();
    bool cmd_write_byte(std::uint32_t address, std::uint8_t value);
    // At most 10 writes in one command file, in their order; more sends nothing.
    bool cmd_write_sequence(const std::vector<BusCycle>& cycles);
    // The cartridge byte at `address`; nothing when the command could not be sent or the
    // status file could not be read, so a stale reply never passes for a fresh one.
    std::optional<std::uint8_t> cmd_read_byte(std::uint32_t address);
    // Reads the 2048-byte key reply into `buffer` (at least 2048 bytes); bytes 0..7 are the
    // key. Returns the bytes read; 0 (buffer untouched) when the request could not be sent.
    std::size_t cmd_key_request(std::uint8_t* buffer);

private:
    bool send_single(std::uint8_t* block);
    void firmware_test(ExaminedDrive& drive, const char* prefix);
    bool examine(const Drive& drive, const char* prefix, Discovery& discovery);
    void settle(const Discovery& discovery);
    std::string device_file(const char* name) const;

    Platform& platform_;
    std::string root_;
    std::string name_;
    std::optional<int> served_chip_;  // the chip of the last read; none after a command file
};

}  // namespace harvell
