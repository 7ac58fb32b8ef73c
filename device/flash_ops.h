// Flash-chip procedures of a rewritable cartridge (two JEDEC chips of 2 MiB each):
// sector map, reset / ID-mode / sector-erase sequences, erase with ready polling,
// and bulk data transfer with write-data blocks.
#pragma once

#include "reader_link.h"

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

// Sequences as (offset from chip base, value) steps.
void reset_sequence(std::uint32_t chip_base, std::uint32_t* addresses, std::uint8_t* values);
void id_mode_sequence(std::uint32_t chip_base, std::uint32_t* addresses, std::uint8_t* values);

class FlashOps {
public:
    explicit FlashOps(ReaderLink& link);

    void build_sector_map();
    const std::array<std::uint32_t, 2 * sectors_per_chip>& sector_map() const { return map_; }

    // Each returns false when a chip did not become ready within the bound.
    bool erase_sector(int index);
    bool erase_sector_pair(int k);
    bool wait_flash_ready(std::uint32_t chip_base);

    void write_data(std::uint32_t address, const std::uint8_t* source, std::size_t length);

    void send_reset(std::uint32_t chip_base);     // one three-block command file
    void send_id_mode(std::uint32_t chip_base);   // one three-block command file

    // Longest a ready wait may take before it gives up.
    void set_ready_timeout_ms(std::uint64_t ms) { ready_timeout_ms_ = ms; }
    std::uint64_t ready_timeout_ms() const { return ready_timeout_ms_; }

private:
    ReaderLink& link_;
    std::array<std::uint32_t, 2 * sectors_per_chip> map_{};
    std::vector<std::uint8_t> staging_;
    std::uint64_t ready_timeout_ms_;
};

}  // namespace harvell
