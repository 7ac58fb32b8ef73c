/*
 * Builds the emulated cartridges and routes each bus cycle to the chip that answers at its
 * address. The factories turn ids, timing and protected blocks into one profile per chip, then
 * fill the chips' arrays from one flat image. From then on a cartridge address splits into a chip
 * index (address / chip_size) and an offset in that chip's window, and the bus methods share
 * chip_at for the lookup. Where no chip answers, reads give FF and writes do nothing.
 */
#include "emulator/cartridge.h"

#include <algorithm>
#include <utility>

namespace harvell::emulator {

namespace {

constexpr std::uint8_t no_data = 0xFF;  // an undriven bus reads high

// The image is laid out by window, not by chip size: chip 1 starts at byte 0x200000 of it even
// when chip 0 holds only 512 KiB.
void load_chips(std::vector<FlashChip>& chips, const std::vector<std::uint8_t>& contents)
{
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const std::size_t begin = i * chip_size;
        // A chip the image does not reach is left as constructed. With 0x200001 bytes, chip 1 is
        // handed exactly one byte.
        if (contents.size() > begin)
            chips[i].load(contents.data() + begin, contents.size() - begin);
    }
}

std::vector<FlashChip> two_chips(const ChipProfile& p0, const ChipProfile& p1,
                                 const std::vector<std::uint8_t>& contents)
{
    std::vector<FlashChip> chips{FlashChip(p0), FlashChip(p1)};
    load_chips(chips, contents);
    return chips;
}

std::vector<std::uint8_t> mirrored(const std::vector<std::uint8_t>& image)
{
    // The period is the image size rounded up to a power of two. An image of 1.5 MiB gets a period
    // of 2 MiB, and the last 0.5 MiB of each period stays FF.
    std::size_t period = 1;
    while (period < image.size())
        period *= 2;
    std::vector<std::uint8_t> space(cartridge_size, no_data);
    for (std::size_t a = 0; a < space.size(); a += period)
        std::copy_n(image.begin(), std::min(image.size(), space.size() - a), space.begin() + a);
    return space;
}

}  // namespace

Cartridge::Cartridge(CartModel model, std::vector<FlashChip> chips)
    : model_(model),
      chips_(std::move(chips))
{
}

Cartridge Cartridge::flash(const std::vector<std::uint8_t>& contents, std::uint8_t type,
                           ChipTiming timing, const std::vector<std::uint32_t>& protected_blocks)
{
    ChipProfile profiles[2];
    for (std::uint32_t i = 0; i < 2; ++i) {
        profiles[i].writable = true;
        profiles[i].id = ChipId{flash_maker_id, flash_device_id, type};
        profiles[i].timing = timing;
        // Splits a cartridge address into chip and offset: 0x3F0000 / 0x200000 is 1, so chip 1
        // protects its block at 0x1F0000. A block from 0x400000 up matches neither chip.
        for (std::uint32_t block : protected_blocks)
            if (block / chip_size == i)
                profiles[i].protected_sectors.push_back(block % chip_size);
    }
    return Cartridge(CartModel::Flash, two_chips(profiles[0], profiles[1], contents));
}

Cartridge Cartridge::rom(const std::vector<std::uint8_t>& image, std::optional<ChipId> chip0_id,
                         std::optional<ChipId> chip1_id)
{
    ChipProfile p0;
    p0.writable = false;
    p0.id = chip0_id;
    // Copied before the id is replaced, so both chips share the setting that makes them read-only.
    ChipProfile p1 = p0;
    p1.id = chip1_id;
    return Cartridge(CartModel::Rom, two_chips(p0, p1, mirrored(image)));
}

std::uint32_t official_chip_size(std::uint8_t device)
{
    switch (device) {
    case 0xAB: return 0x80000;
    case 0x2C: return 0x100000;
    default: return chip_size;
    }
}

Cartridge Cartridge::official(const std::vector<std::uint8_t>& contents, ChipId chip0_id,
                              std::optional<ChipId> chip1_id,
                              const std::vector<std::uint32_t>& protected_blocks, ChipTiming timing)
{
    std::vector<FlashChip> chips;
    const std::optional<ChipId> ids[] = {chip0_id, chip1_id};
    // Stops at the first absent id, so a chip's place in the vector is also its window number.
    for (std::uint32_t i = 0; i < 2 && ids[i]; ++i) {
        ChipProfile profile;
        profile.id = ids[i];
        profile.timing = timing;
        profile.size = official_chip_size(ids[i]->device);
        for (std::uint32_t block : protected_blocks)
            if (block / chip_size == i)
                profile.protected_sectors.push_back(block % chip_size);
        chips.emplace_back(std::move(profile));
    }
    load_chips(chips, contents);
    return Cartridge(CartModel::Official, std::move(chips));
}

Cartridge Cartridge::none()
{
    return Cartridge(CartModel::None, {});
}

// The pointer leads into chips_ and is good only until the cartridge is destroyed or assigned to.
FlashChip* Cartridge::chip(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < chips_.size() ? &chips_[index] : nullptr;
}

FlashChip* Cartridge::chip_at(std::uint32_t address)
{
    // The range test comes first, so the quotient is 0 or 1 and the cast cannot overflow. An
    // official cartridge with one chip still gives null from 0x200000 up.
    return address < cartridge_size ? chip(static_cast<int>(address / chip_size)) : nullptr;
}

std::uint8_t Cartridge::read(std::uint32_t address)
{
    FlashChip* c = chip_at(address);
    return c ? c->read(address % chip_size) : no_data;
}

BusEffect Cartridge::write(std::uint32_t address, std::uint8_t value)
{
    FlashChip* c = chip_at(address);
    // The empty result names chip 0 with kind None, so a caller has to look at the kind before it
    // uses the chip number.
    if (!c)
        return {};
    return {static_cast<int>(address / chip_size), c->write(address % chip_size, value)};
}

bool Cartridge::program(std::uint32_t address, std::uint8_t value)
{
    FlashChip* c = chip_at(address);
    return c && c->program(address % chip_size, value);
}

std::uint64_t Cartridge::program_us_per_byte(std::uint32_t address)
{
    const FlashChip* c = chip_at(address);
    return c ? c->program_us_per_byte() : 0;
}

void Cartridge::advance(std::uint64_t ms)
{
    // Both chips get the same span of time, so erases on the two run side by side, not one after
    // the other.
    for (FlashChip& c : chips_)
        c.advance(ms);
}

std::vector<std::uint8_t> Cartridge::contents() const
{
    std::vector<std::uint8_t> all(cartridge_size, no_data);
    for (std::size_t i = 0; i < chips_.size(); ++i)
        for (std::uint32_t o = 0; o < chip_size; ++o)
            all[i * chip_size + o] = chips_[i].peek(o);
    return all;
}

}  // namespace harvell::emulator
