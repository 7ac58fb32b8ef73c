// The emulator's command line.
#pragma once

#include "emulator/cartridge.h"
#include "emulator/reader.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace harvell::emulator {

// A real chip's erase and programming times (--real-chip-timing).
constexpr std::uint64_t real_chip_erase_ms_per_sector = 700;
constexpr std::uint64_t real_chip_program_us_per_byte = 9;

struct Options {
    std::string mountpoint;
    CartModel cart = CartModel::Flash;
    std::string rom_file;
    std::uint8_t type = 0x85;
    std::optional<ChipId> chip0_id;
    std::optional<ChipId> chip1_id;
    // official: ranges of cartridge addresses, first and last block start (both included);
    // check_combination turns them into protected_blocks.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> protect_ranges;
    std::vector<std::uint32_t> protected_blocks;
    std::optional<int> stuck_chip;  // this chip ignores resets once in ID mode
    std::string label = "NGP";
    std::string save_file;
    std::string log_file;
    ChipTiming timing;
    ReaderConfig reader;
    bool throttle = false;
    bool allow_other = false;  // other users may use the mount (root, or user_allow_other)
    bool debug = false;
    bool help = false;
};

// `args` without the program name. False with a message on bad input.
bool parse_options(const std::vector<std::string>& args, Options& options, std::string& error);

const char* usage_text();

}  // namespace harvell::emulator
