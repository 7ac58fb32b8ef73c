// What the tool knows about the flash chips of a cartridge, as data: the bus cycles of the
// chip commands, the sector map of a rewritable cartridge (two chips of 2 MiB), and what the
// ID bytes a chip shows in ID mode say about it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace harvell {

// One write on the cartridge bus.
struct BusCycle {
    std::uint32_t address;
    std::uint8_t value;
};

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

// The sector map of a rewritable cartridge: per chip 31 sectors of 64 KiB, then the boot
// sectors of 32, 8, 8 and 16 KiB at its top; chip 1 follows chip 0.
constexpr std::uint32_t flash_cart_chip_size = 0x200000;
constexpr std::uint32_t chip1_base = flash_cart_chip_size;
constexpr int sectors_per_chip = 35;
constexpr int sector_count = 2 * sectors_per_chip;

struct FlashSector {
    std::uint32_t address;  // from the cartridge's start, chip 1's sectors from 0x200000
    std::uint32_t size;
};

namespace detail {
constexpr std::uint32_t chip_sector_size(int index)
{
    constexpr std::uint32_t boot_sectors[] = {0x8000, 0x2000, 0x2000, 0x4000};
    constexpr int uniform_sectors = sectors_per_chip - 4;
    return index < uniform_sectors ? 0x10000 : boot_sectors[index - uniform_sectors];
}

constexpr std::array<FlashSector, sector_count> build_sector_map()
{
    std::array<FlashSector, sector_count> map{};
    for (int chip = 0; chip < 2; ++chip) {
        std::uint32_t address = static_cast<std::uint32_t>(chip) * flash_cart_chip_size;
        for (int index = 0; index < sectors_per_chip; ++index) {
            const std::uint32_t size = chip_sector_size(index);
            map[static_cast<std::size_t>(chip * sectors_per_chip + index)] = {address, size};
            address += size;
        }
    }
    return map;
}
}  // namespace detail

constexpr std::array<FlashSector, sector_count> sector_map = detail::build_sector_map();

// The sectors (blocks) of one chip of `chip_size` bytes (512 KiB, 1 MiB or 2 MiB), from its
// base: 64 KiB each, then 32, 8, 8 and 16 KiB at its top, as in the flash cartridge's chips.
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
