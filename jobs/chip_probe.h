// Reading the flash chip IDs of the cartridge in the reader: how the tool recognises a flash
// cartridge and, for a cartridge the catalogue does not know, how big it is.
#pragma once

#include "device/reader_link.h"

#include <cstddef>
#include <cstdint>

namespace harvell {

constexpr std::size_t flash_id_read_size = 1024;

enum class IdModeEntry {
    id_mode,             // the ID-mode sequence alone: one command file of three writes
    reset_then_id_mode,  // the reset and the ID-mode sequence: one command file of six writes
};

// Sends the reset sequence to the chip at `chip_base` as three separate write-byte commands.
void send_reset_by_single_writes(ReaderLink& link, std::uint32_t chip_base);

// Puts the chip at `chip_base` into ID mode, reads `flash_id_read_size` bytes of the cartridge
// data file at `chip_base` into `buffer` (the maker byte lands at 0, the device byte at 1, the
// type byte at 3), then returns the chip to read mode whatever the read gave.
// Returns the number of bytes read.
std::size_t read_flash_id(ReaderLink& link, std::uint32_t chip_base, std::uint8_t* buffer,
                          IdModeEntry entry = IdModeEntry::id_mode);

// Bytes of one chip with these ID bytes; 0 for a chip this tool does not know.
std::uint32_t chip_size_from_id(std::uint8_t maker, std::uint8_t device);

// The cartridge's size from the IDs of chip 0 and chip 1 (at 0x200000): the sum over the chips
// that answer with a known ID; 0 when neither does. `buffer` holds `flash_id_read_size` bytes.
std::uint32_t cartridge_size_by_chip_ids(ReaderLink& link, std::uint8_t* buffer);

}  // namespace harvell
