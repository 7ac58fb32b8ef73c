// Reading the flash chip IDs of the cartridge in the reader: how the tool recognises a flash
// cartridge and, for a cartridge the catalogue does not know, how big it is.
#pragma once

#include "device/flash_data.h"
#include "device/reader_link.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace harvell {

constexpr std::size_t flash_id_read_size = 1024;

enum class IdModeEntry {
    id_mode,             // the ID-mode sequence alone: one command file of three writes
    reset_then_id_mode,  // the reset and the ID-mode sequence: one command file of six writes
};

struct FlashIdRead {
    FlashId id;             // bytes the read did not reach are 0
    std::size_t count = 0;  // bytes of the cartridge data file read, of flash_id_read_size
    bool complete() const { return count == flash_id_read_size; }
};

// Sends the reset sequence to the chip at `chip_base` as three separate write-byte commands.
void send_reset_by_single_writes(ReaderLink& link, std::uint32_t chip_base);

// Puts the chip at `chip_base` into ID mode, reads `flash_id_read_size` bytes of the cartridge
// data file at `chip_base` (the maker byte at 0, the device byte at 1, the type byte at 3),
// then returns the chip to read mode whatever the read gave.
FlashIdRead read_flash_id(ReaderLink& link, std::uint32_t chip_base,
                          IdModeEntry entry = IdModeEntry::id_mode);

// Reads in ID mode whether each of `sectors` (relative to `chip_base`) is protected: the chip
// shows it at the sector's offset 2, its ID at 0, 1 and 3. Returns the chip to read mode. None
// when a read came back short or did not show `id` (the chip was not in ID mode), since its
// offset 2 is then no protection answer.
std::optional<std::vector<bool>> read_sector_protection(ReaderLink& link, std::uint32_t chip_base,
                                                        const FlashId& id,
                                                        const std::vector<FlashSector>& sectors);

// The cartridge's size from the IDs of chip 0 and chip 1 (at 0x200000): the sum over the chips
// read in full that show a known ID; 0 when neither does.
std::uint32_t cartridge_size_by_chip_ids(ReaderLink& link);

}  // namespace harvell
