// The reader's firmware: carries out command files against the cartridge and serves the
// contents of its status file and cartridge data file. Free of FUSE, so that it can be
// driven directly by tests and the fuzzer.
#pragma once

#include "emulator/cartridge.h"
#include "emulator/event_log.h"
#include "emulator/header_key.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace harvell::emulator {

constexpr std::size_t block_size = 512;
constexpr std::uint8_t block_mark = 0x5A;
constexpr std::size_t max_payload = 502;
constexpr std::size_t reply_size = 2048;
constexpr std::uint32_t firmware_offset = 0x8000;
constexpr std::size_t firmware_area = 1024;
constexpr std::size_t status_file_size = 0x10000;
constexpr std::uint32_t header_size = 256;

enum class CommandCode : std::uint16_t {
    Prepare = 0x0108,
    WriteByte = 0x0208,
    ReadByte = 0x0308,
    WriteData = 0x0408,
    KeyRequest = 0x04F0,
};

// CRC-16/XMODEM of a block's bytes 0..509.
std::uint16_t block_crc16(const std::uint8_t* block);

struct Faults {
    unsigned drop_every = 0;                        // 0: none dropped
    std::optional<int> lose_id_mode_chip;           // its ID-mode command files are dropped
    std::uint64_t lose_id_mode_count = 0;           // that many of them; 0: every one
    std::optional<std::uint64_t> short_read_after;  // DUMP.ROM bytes before reads come short
    bool status_unreadable = false;                 // every status file read fails
    bool reply_unreadable = false;                  // status reads below the firmware fail
    bool key_unreadable = false;                    // as above, while the reply is a key
    std::optional<std::uint64_t> unplug_after;      // command files before the reader is gone
    std::optional<std::uint64_t> hang_after;        // command files before reads never return
    bool corrupt_writes = false;                    // write data lands with bit 0 flipped
};

struct ReaderConfig {
    std::string firmware = "NGP EMULATOR 1.0";
    std::optional<HeaderKey> fixed_key;  // none: a fresh random key per request
    Faults faults;
};

struct Stats {
    std::uint64_t command_files = 0;
    std::uint64_t dropped_files = 0;
    std::uint64_t blocks = 0;
    std::uint64_t bad_blocks = 0;
    std::uint64_t erases = 0;
    std::uint64_t programmed_bytes = 0;
    std::uint64_t key_requests = 0;
    std::uint64_t status_reads = 0;
    std::uint64_t status_bytes = 0;
    std::uint64_t cartridge_reads = 0;
    std::uint64_t cartridge_bytes = 0;
};

// The monotonic clock the chips' erase and programming times run on; tests step their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t now_ms() = 0;
    // The reader is busy for `us` microseconds (programming): the daemon's clock sleeps that
    // long, a test's steps forward.
    virtual void spend_us(std::uint64_t us) = 0;
};

class Reader {
public:
    Reader(Cartridge& cartridge, ReaderConfig config, EventLog& log, Clock& clock);

    // One command file as the host wrote it: its blocks in order. Returns once the chips have
    // programmed what it brought (the programming time is spent on the clock), so that the
    // host's next command finds the reader free.
    void run_command_file(const std::uint8_t* data, std::size_t size);

    // File reads: the byte count, or a negative errno.
    long read_status(std::uint64_t offset, std::uint8_t* out, std::size_t length);
    long read_cartridge(std::uint64_t offset, std::uint8_t* out, std::size_t length);

    bool plugged() const { return plugged_; }
    void unplug() { plugged_ = false; }
    // The reader has stopped answering: reads of its files block for a while.
    bool hung() const
    {
        return config_.faults.hang_after && stats_.command_files >= *config_.faults.hang_after;
    }
    const Stats& stats() const { return stats_; }
    std::string stats_line() const;
    Cartridge& cartridge() { return cartridge_; }

private:
    void run_block(const std::uint8_t* block, std::uint64_t seq, std::size_t index);
    bool loses_id_mode(const std::uint8_t* data, std::size_t size);
    void write_byte(std::uint32_t address, std::uint8_t value);
    void read_byte(std::uint32_t address);
    std::size_t write_data(std::uint32_t address, const std::uint8_t* payload, std::size_t length);
    void hand_out_key();
    bool program(std::uint32_t address, std::uint8_t value);
    bool stage_header_byte(std::uint32_t address, std::uint8_t value);
    void catch_up_time();
    std::uint8_t status_byte(std::uint64_t offset) const;

    Cartridge& cartridge_;
    ReaderConfig config_;
    EventLog& log_;
    Clock& clock_;
    std::uint64_t last_ms_;
    bool plugged_ = true;
    Stats stats_;
    std::array<std::uint8_t, reply_size> reply_{};
    std::array<std::uint8_t, firmware_area> firmware_{};
    HeaderKey key_{};
    bool reply_holds_key_ = false;
    // Enciphered header bytes wait here until their 8-byte block is complete.
    std::array<std::uint8_t, header_size> header_cipher_{};
    std::bitset<header_size> header_have_;
    std::optional<std::uint32_t> corrupt_address_;
    std::uint64_t program_us_ = 0;  // programming time of the command file under way
    std::uint64_t id_mode_files_lost_ = 0;
};

}  // namespace harvell::emulator
