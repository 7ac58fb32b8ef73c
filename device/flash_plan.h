// What a flash does to the cartridge, sector by sector of the chips' map. A full flash erases
// every sector of the area the image covers (the erase plan's) and programs the image over it in
// whole write chunks. A delta flash compares that area as the cartridge holds it with what it
// will hold after the flash (the image, header in plain text, then erased bytes to the area's
// end) and plans each sector on its own:
//   - a sector that already holds it is neither erased nor written;
//   - a sector where it only clears bits that are set (every byte `new & old == new`) is
//     programmed without an erase, as flash cells go from 1 to 0 without one;
//   - every other sector is erased and programmed; where both chips need the same sector index
//     erased, the two are erased as a pair, so that they erase at once.
// Only the 1 KiB pieces that change are sent: after an erase those that are not all erased
// bytes, without one those that differ from what the sector holds. The read-back checks the
// sectors that were erased or programmed; the others were read just before.
#pragma once

#include "device/erase_plan.h"
#include "device/flash_data.h"

#include <cstdint>
#include <vector>

namespace harvell {

// The pieces a delta flash sends or leaves out.
constexpr std::uint32_t write_piece = 1024;
// The most one command file of write data carries in a flash: the unit of progress and Stop.
constexpr std::uint32_t flash_write_chunk = 0x10000;

enum class SectorChange {
    none,     // holds the image already: neither erased nor written
    program,  // programmed without an erase
    erase,    // erased, then programmed where the image is not erased bytes
};

struct PlannedSector {
    FlashSector sector;
    SectorChange change;
};

// One erase: erase_sector(index) into sector_map, or erase_sector_pair(index) for both chips.
struct EraseStep {
    EraseUnit unit;
    int index;

    friend bool operator==(const EraseStep& a, const EraseStep& b)
    {
        return a.unit == b.unit && a.index == b.index;
    }
};

// Cartridge bytes from `address` on.
struct ByteRange {
    std::uint32_t address;
    std::uint32_t length;

    std::uint32_t end() const { return address + length; }
    friend bool operator==(const ByteRange& a, const ByteRange& b)
    {
        return a.address == b.address && a.length == b.length;
    }
};

struct FlashPlan {
    std::vector<PlannedSector> sectors;  // every sector of the area, ascending
    std::vector<EraseStep> erases;       // in the order they are made
    // Write data, ascending: each one command file, never across a write chunk's boundary. A
    // write from address 0 carries the header, which the reader deciphers.
    std::vector<ByteRange> writes;
    std::vector<ByteRange> checks;  // what the read-back compares, ascending, each in one chip
    // Save blocks that hold something and were left as they are: the image leaves them erased
    // and the cartridge holds the same game.
    std::vector<FlashSector> kept_saves;

    // Sectors of the area with that change.
    int count(SectorChange change) const;
    // Sectors the erase steps erase: a pair counts two.
    int erased_sectors() const;
    // Sectors erased before erase step `step`: the erase's progress after the step is
    // erased_before(step) of erased_sectors().
    int erased_before(std::size_t step) const;
    std::uint32_t write_bytes() const;
    std::uint32_t check_bytes() const;
    bool changes_nothing() const { return erases.empty() && writes.empty(); }
    // The sectors erased or programmed, ascending.
    std::vector<FlashSector> changed_sectors() const;
};

// How a block goes from `now` to `target` (its `length` bytes as the cartridge holds them and as
// they are to be): left as it is, programmed without an erase, or erased and programmed.
SectorChange change_of(const std::uint8_t* now, const std::uint8_t* target, std::uint32_t length);

// Appends to `writes` the 1 KiB pieces of `block` that `change` sends: after an erase those that
// are not all erased bytes, without one those that differ. `now` and `target` are the block's own
// bytes.
void add_changed_pieces(std::vector<ByteRange>& writes, const std::uint8_t* now,
                        const std::uint8_t* target, const FlashSector& block, SectorChange change);

// The end of the area a flash of `image_size` (1 .. 0x400000) bytes covers, from address 0: the
// sectors erase_plan() erases. A flash leaves the bytes past the image's end there erased.
std::uint32_t flash_area_end(std::uint32_t image_size);

// Erases what erase_plan() erases, in its steps, writes whole write chunks up to the image's end
// and checks the image's bytes.
FlashPlan full_flash_plan(std::uint32_t image_size);

// Plans the flash of the image of `image_size` bytes from `now`, the area as the cartridge holds
// it, and `target`, what it holds after the flash: flash_area_end(image_size) bytes each.
// `keep_if_left_erased`: save blocks that keep what they hold where `target` leaves them all
// erased (the cartridge holds the same game); each must be a sector of the area, others are
// planned as any sector.
FlashPlan delta_flash_plan(const std::uint8_t* now, const std::uint8_t* target,
                           std::uint32_t image_size,
                           const std::vector<FlashSector>& keep_if_left_erased = {});

}  // namespace harvell
