/*
 * Classifies a chip from its three ID bytes and lists a chip's sectors from its size. The size
 * comes from maker and device tables, while the flash cartridge test wants one exact maker and
 * device pair; the remaining flags are refinements of these two results.
 */
#include "device/flash_data.h"

namespace harvell {

namespace {

// The ID bytes of the chips this tool knows.
constexpr std::uint8_t flash_cart_maker = 0x98;
constexpr std::uint8_t known_makers[] = {flash_cart_maker, 0xEC, 0xB0};

constexpr std::uint8_t flash_cart_device = 0x2F;
struct KnownDevice {
    std::uint8_t device;
    std::uint32_t size;
};
constexpr KnownDevice known_devices[] = {
    {0xAB, 0x80000},                // 4 Mbit
    {0x2C, 0x100000},               // 8 Mbit
    {flash_cart_device, 0x200000},  // 16 Mbit
};

// Type bytes of flash cartridges. Info shows its section above the floor; Flash refuses one.
constexpr std::uint8_t info_type_floor = 0x80;
constexpr std::uint8_t flash_cart_type_bit = 0x80;
constexpr std::uint8_t refused_type = 0x81;
struct NamedType {
    std::uint8_t type;
    FlashCartType name;
};
constexpr NamedType named_types[] = {
    {0x83, FlashCartType::varnok_v1},
    {0x85, FlashCartType::brindle},
};

}  // namespace

FlashIdClass classify(const FlashId& id)
{
    FlashIdClass result;
    bool known_maker = false;
    // Makers and devices are matched separately, so any known maker goes with any known device:
    // 0xEC with 0x2C gives 1 MiB.
    for (std::uint8_t maker : known_makers)
        known_maker = known_maker || id.maker == maker;
    for (const KnownDevice& known : known_devices)
        if (known_maker && id.device == known.device)
            result.size = known.size;
    result.present = result.size != 0;
    result.official = result.present && (id.type & flash_cart_type_bit) == 0;

    result.flash_cart = id.maker == flash_cart_maker && id.device == flash_cart_device;
    result.writable = result.flash_cart && id.type != refused_type;
    // Strictly above the floor: type 0x80 is writable but has no section, while 0x81 has the
    // section and is not writable.
    result.info_section = result.flash_cart && id.type > info_type_floor;
    for (const NamedType& named : named_types)
        if (result.info_section && id.type == named.type)
            result.type = named.name;
    return result;
}

std::vector<FlashSector> chip_sectors(std::uint32_t chip_size)
{
    std::vector<FlashSector> sectors;
    // 512 KiB gives 7 uniform and 4 boot sectors, 11 in all. The size 0 that classify reports for
    // an absent chip is not valid here.
    for (int index = 0; index < sectors_in_chip(chip_size); ++index)
        sectors.push_back(detail::chip_sector(chip_size, index));
    return sectors;
}

}  // namespace harvell
