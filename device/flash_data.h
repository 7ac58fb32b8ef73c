// What the tool knows about the flash chips of a cartridge, as data: the bus cycles of the
// chip commands, the sector map of a rewritable cartridge (two chips of 2 MiB), and what the
// ID bytes a chip shows in ID mode say about it.
#pragma once

#include "device/bus_cycle.h"
#include "device/cartridge_space.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace harvell {

namespace detail {
constexpr std::uint32_t unlock_address_1 = 0x5555;
constexpr std::uint32_t unlock_address_2 = 0x2AAA;
constexpr BusCycle unlock_1{unlock_address_1, 0xAA};
constexpr BusCycle unlock_2{unlock_address_2, 0x55};
constexpr BusCycle command(std::uint8_t value)
{
    return {unlock_address_1, value};
}
}  // namespace detail

// Addresses are relative to the chip's base; they are offset by it when sent.
constexpr std::array<BusCycle, 3> reset_cycles{
    {detail::unlock_1, detail::unlock_2, detail::command(0xF0)}};
constexpr std::array<BusCycle, 3> id_mode_cycles{
    {detail::unlock_1, detail::unlock_2, detail::command(0x90)}};
// A reset, the erase set-up and the confirmation, whose address is the sector's offset in the
// chip (0 here: the sender puts it in).
constexpr std::array<BusCycle, 9> sector_erase_cycles{
    {detail::unlock_1, detail::unlock_2, detail::command(0xF0), detail::unlock_1, detail::unlock_2,
     detail::command(0x80), detail::unlock_1, detail::unlock_2, BusCycle{0, 0x30}}};

// The sector layout of the chips: 64 KiB sectors from the chip's base, then the boot sectors of
// 32, 8, 8 and 16 KiB at its top. The flash cartridge has two chips of 2 MiB, chip 1 following
// chip 0; a cartridge sold with its game has chips of 512 KiB, 1 MiB or 2 MiB laid out alike.
constexpr std::uint32_t flash_cart_chip_size = chip1_base;

struct FlashSector {
    std::uint32_t address;  // from the cartridge's start, chip 1's sectors from 0x200000
    std::uint32_t size;

    constexpr std::uint32_t end() const { return address + size; }
    // `at` lies inside this block.
    constexpr bool holds(std::uint32_t at) const { return at >= address && at - address < size; }

    friend constexpr bool operator==(const FlashSector& a, const FlashSector& b)
    {
        return a.address == b.address && a.size == b.size;
    }
};

namespace detail {
constexpr std::uint32_t uniform_sector_size = 0x10000;
constexpr std::array<std::uint32_t, 4> boot_sector_sizes{{0x8000, 0x2000, 0x2000, 0x4000}};
// The boot sectors fill the chip's top 64 KiB.
static_assert(boot_sector_sizes[0] + boot_sector_sizes[1] + boot_sector_sizes[2]
                      + boot_sector_sizes[3]
                  == uniform_sector_size,
              "the boot sectors take the place of one uniform sector");

constexpr int uniform_sectors_in(std::uint32_t chip_size)
{
    return static_cast<int>(chip_size / uniform_sector_size) - 1;
}

// Sector `index` of a chip of `chip_size` bytes, relative to the chip's base.
constexpr FlashSector chip_sector(std::uint32_t chip_size, int index)
{
    const int uniform = uniform_sectors_in(chip_size);
    if (index < uniform)
        return {static_cast<std::uint32_t>(index) * uniform_sector_size, uniform_sector_size};
    std::uint32_t address = static_cast<std::uint32_t>(uniform) * uniform_sector_size;
    for (int boot = 0; boot < index - uniform; ++boot)
        address += boot_sector_sizes[static_cast<std::size_t>(boot)];
    return {address, boot_sector_sizes[static_cast<std::size_t>(index - uniform)]};
}
}  // namespace detail

// Sectors in a chip of `chip_size` bytes (512 KiB, 1 MiB or 2 MiB).
constexpr int sectors_in_chip(std::uint32_t chip_size)
{
    return detail::uniform_sectors_in(chip_size)
        + static_cast<int>(detail::boot_sector_sizes.size());
}

constexpr int sectors_per_chip = sectors_in_chip(flash_cart_chip_size);
constexpr int sector_count = 2 * sectors_per_chip;

namespace detail {
constexpr std::array<FlashSector, sector_count> build_sector_map()
{
    std::array<FlashSector, sector_count> map{};
    for (int chip = 0; chip < 2; ++chip) {
        for (int index = 0; index < sectors_per_chip; ++index) {
            FlashSector sector = chip_sector(flash_cart_chip_size, index);
            sector.address += static_cast<std::uint32_t>(chip) * flash_cart_chip_size;
            map[static_cast<std::size_t>(chip * sectors_per_chip + index)] = sector;
        }
    }
    return map;
}
}  // namespace detail

// The flash cartridge's 70 sectors: chip 0's, then chip 1's.
constexpr std::array<FlashSector, sector_count> sector_map = detail::build_sector_map();

// The sectors (blocks) of one chip of `chip_size` bytes (512 KiB, 1 MiB or 2 MiB), from its
// base.
std::vector<FlashSector> chip_sectors(std::uint32_t chip_size);

// The bytes a chip in ID mode shows at offsets 0, 1 and 3 of its address range.
struct FlashId {
    std::uint8_t maker = 0;
    std::uint8_t device = 0;
    std::uint8_t type = 0;
};

// The flash cartridge types that Info names.
enum class FlashCartType { unnamed, brindle, varnok_v1 };

// What the ID bytes say, for every caller alike.
struct FlashIdClass {
    bool present = false;     // a chip of a maker and a device this tool knows
    std::uint32_t size = 0;   // bytes in that chip; 0 when not present
    bool flash_cart = false;  // the chip of a rewritable flash cartridge
    // Info shows its flash cartridge section (a flash cartridge whose type is above 0x80),
    // naming `type` when it knows it.
    bool info_section = false;
    FlashCartType type = FlashCartType::unnamed;
    bool writable = false;  // Flash writes to it: a flash cartridge of any type but one
    // A known chip whose type byte is not a flash cartridge's (theirs have bit 7 set): the chip
    // of a cartridge sold with its game, which protects the game's blocks.
    bool official = false;
};

FlashIdClass classify(const FlashId& id);

}  // namespace harvell
