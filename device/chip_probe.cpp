#include "device/chip_probe.h"

#include "device/flash_ops.h"

#include <algorithm>
#include <array>

namespace harvell {

namespace {

constexpr std::size_t maker_offset = 0;
constexpr std::size_t device_offset = 1;
constexpr std::size_t type_offset = 3;
constexpr std::size_t protection_offset = 2;

// Size of one chip, or 0 when it is absent, unknown or not read in full.
std::uint32_t probe_chip(ReaderLink& link, std::uint32_t chip_base)
{
    const FlashIdRead read = read_flash_id(link, chip_base);
    return read.complete() ? classify(read.id).size : 0;
}

void enter_id_mode(ReaderLink& link, std::uint32_t chip_base, IdModeEntry entry)
{
    std::array<BusCycle, reset_cycles.size() + id_mode_cycles.size()> cycles{};
    auto end = cycles.begin();
    if (entry == IdModeEntry::reset_then_id_mode)
        end = std::copy(reset_cycles.begin(), reset_cycles.end(), end);
    end = std::copy(id_mode_cycles.begin(), id_mode_cycles.end(), end);
    send_cycles(link, chip_base, cycles.data(), static_cast<std::size_t>(end - cycles.begin()));
}

}  // namespace

void send_reset_by_single_writes(ReaderLink& link, std::uint32_t chip_base)
{
    for (const BusCycle& cycle : reset_cycles)
        link.cmd_write_byte(chip_base + cycle.address, cycle.value);
}

FlashIdRead read_flash_id(ReaderLink& link, std::uint32_t chip_base, IdModeEntry entry)
{
    enter_id_mode(link, chip_base, entry);

    std::array<std::uint8_t, flash_id_read_size> bytes{};
    FlashIdRead read;
    read.count = link.read_cartridge(bytes.data(), bytes.size(), chip_base);
    read.id = FlashId{bytes[maker_offset], bytes[device_offset], bytes[type_offset]};

    send_reset_by_single_writes(link, chip_base);
    return read;
}

std::optional<std::vector<bool>> read_sector_protection(ReaderLink& link, std::uint32_t chip_base,
                                                        const FlashId& id,
                                                        const std::vector<FlashSector>& sectors)
{
    enter_id_mode(link, chip_base, IdModeEntry::reset_then_id_mode);
    std::vector<bool> protection;
    std::array<std::uint8_t, flash_id_read_size> bytes{};
    for (const FlashSector& sector : sectors) {
        const std::size_t got
            = link.read_cartridge(bytes.data(), bytes.size(), chip_base + sector.address);
        if (got < bytes.size() || bytes[maker_offset] != id.maker
            || bytes[device_offset] != id.device || bytes[type_offset] != id.type)
            break;
        protection.push_back(bytes[protection_offset] != 0);
    }
    send_reset_by_single_writes(link, chip_base);
    if (protection.size() != sectors.size())
        return std::nullopt;
    return protection;
}

std::uint32_t cartridge_size_by_chip_ids(ReaderLink& link)
{
    // One chip at a time: a cartridge with a single chip mirrors it at 0x200000, and chip 0
    // must be back in read mode before the second probe looks there.
    return probe_chip(link, 0) + probe_chip(link, chip1_base);
}

}  // namespace harvell
