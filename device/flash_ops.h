// Flash-chip procedures of a rewritable cartridge (two JEDEC chips of 2 MiB each):
// sector map, reset / ID-mode / sector-erase sequences, erase with ready polling,
// and bulk data transfer with write-data blocks.
#pragma once

#include "device/reader_link.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace harvell {

constexpr std::uint32_t chip1_base = 0x200000;
constexpr int sectors_per_chip = 35;
constexpr std::size_t write_data_payload = 502;
constexpr std::size_t staging_blocks = 6144;
constexpr std::size_t max_write_data_length = staging_blocks * write_data_payload;

// Flash ID bytes as the cartridge data file shows them in ID mode.
constexpr std::uint8_t flash_maker_id = 0x98;
constexpr std::uint8_t flash_device_id = 0x2F;

constexpr int reset_sequence_length = 3;
constexpr int id_mode_sequence_length = 3;
constexpr int sector_erase_sequence_length = 9;

// A sector erase takes about a second on such chips and some seconds at worst; a minute is
// a generous multiple and still ends the wait when a chip never settles.
constexpr std::uint64_t default_ready_timeout_ms = 60000;

// Sequences as (address, value) steps, addresses already offset by `chip_base`.
void reset_sequence(std::uint32_t chip_base, std::uint32_t* addresses, std::uint8_t* values);
void id_mode_sequence(std::uint32_t chip_base, std::uint32_t* addresses, std::uint8_t* values);
void sector_erase_sequence(std::uint32_t chip_base, std::uint32_t sector_address,
                           std::uint32_t* addresses, std::uint8_t* values);

class FlashOps {
public:
    explicit FlashOps(ReaderLink& link);

    void build_sector_map();
    const std::array<std::uint32_t, 2 * sectors_per_chip>& sector_map() const { return map_; }

    // Each returns false when a chip did not become ready within the bound, when the reader
    // stopped answering, when the erase command could not be written (no wait then), or when
    // the index is out of range (nothing is sent).
    bool erase_sector(int index);   // 0..69
    bool erase_sector_pair(int k);  // 0..34
    // Toggle test at the chip base: true once two successive reads agree. Sleeps 1 ms between
    // passes; false at the bound, or at once after three passes in a row in which the reader
    // took no command or gave no reply (it has gone and will not report ready).
    bool wait_flash_ready(std::uint32_t chip_base);

    // Sends `length` bytes as write-data blocks in one command file (an empty one for 0).
    // False when `length` exceeds max_write_data_length (nothing sent) or the command file
    // could not be written.
    bool write_data(std::uint32_t address, const std::uint8_t* source, std::size_t length);

    bool send_reset(std::uint32_t chip_base);    // one three-block command file
    bool send_id_mode(std::uint32_t chip_base);  // one three-block command file

    // Longest a ready wait may take before it gives up.
    void set_ready_timeout_ms(std::uint64_t ms) { ready_timeout_ms_ = ms; }
    std::uint64_t ready_timeout_ms() const { return ready_timeout_ms_; }

private:
    bool send_sector_erase(std::uint32_t chip_base, std::uint32_t sector_address);

    ReaderLink& link_;
    std::array<std::uint32_t, 2 * sectors_per_chip> map_{};
    std::vector<std::uint8_t> staging_;
    std::uint64_t ready_timeout_ms_ = default_ready_timeout_ms;
};

}  // namespace harvell
