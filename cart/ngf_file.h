// Emulators' save files (.ngf): the flash blocks a game has written, each a record of a console
// address and its bytes. Little-endian: a header `u16 0x0053, u16 record_count, u32 file_length`,
// then per record `u32 address`, a length and the bytes. One family of emulators writes the
// length as u16 and two bytes of padding, the other as u32; both are read, and records of at
// most 32 KiB are written, which both families read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace harvell {

constexpr std::uint16_t ngf_magic = 0x0053;
constexpr std::size_t ngf_header_size = 8;
constexpr std::size_t ngf_record_head_size = 8;
constexpr std::size_t ngf_max_record = 0x8000;

// Where the console sees the cartridge's two chips.
constexpr std::uint32_t console_chip0_base = 0x200000;
constexpr std::uint32_t console_chip1_base = 0x800000;

struct SaveRecord {
    std::uint32_t address = 0;  // console address
    std::vector<std::uint8_t> bytes;
};

enum class NgfProblem {
    none,
    too_short,       // shorter than the header
    wrong_magic,     // the first two bytes are not 53 00
    truncated,       // shorter than its header says
    records_differ,  // its records do not add up to the length its header gives, in either form
};

struct NgfParse {
    NgfProblem problem = NgfProblem::none;
    std::uint32_t stated_length = 0;  // truncated, records_differ: the header's file length
    std::vector<SaveRecord> records;  // in file order; empty unless problem is none
};

NgfParse parse_ngf(const std::uint8_t* data, std::size_t size);

// The file for `records`, each split into pieces of at most ngf_max_record bytes, lengths
// written as u32.
std::vector<std::uint8_t> build_ngf(const std::vector<SaveRecord>& records);

// Cartridge address (chip 1 from 0x200000) to console address and back; none for an address
// where the console sees no chip.
std::uint32_t console_address(std::uint32_t cartridge_address);
std::optional<std::uint32_t> cartridge_address(std::uint32_t console_address);

}  // namespace harvell
