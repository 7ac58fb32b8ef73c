#include "device/chip_probe.h"

#include "device/flash_ops.h"

#include <algorithm>
#include <array>

namespace harvell {

namespace {

constexpr std::size_t maker_offset = 0;
constexpr std::size_t device_offset = 1;
constexpr std::size_t type_offset = 3;

// Size of one chip, or 0 when it is absent, unknown or not read in full.
std::uint32_t probe_chip(ReaderLink& link, std::uint32_t chip_base)
{
    const FlashIdRead read = read_flash_id(link, chip_base);
    return read.complete() ? classify(read.id).size : 0;
}

}  // namespace

void send_reset_by_single_writes(ReaderLink& link, std::uint32_t chip_base)
{
    for (const BusCycle& cycle : reset_cycles)
        link.cmd_write_byte(chip_base + cycle.address, cycle.value);
}

FlashIdRead read_flash_id(ReaderLink& link, std::uint32_t chip_base, IdModeEntry entry)
{
    std::array<BusCycle, reset_cycles.size() + id_mode_cycles.size()> cycles{};
    auto end = cycles.begin();
    if (entry == IdModeEntry::reset_then_id_mode)
        end = std::copy(reset_cycles.begin(), reset_cycles.end(), end);
    end = std::copy(id_mode_cycles.begin(), id_mode_cycles.end(), end);
    send_cycles(link, chip_base, cycles.data(), static_cast<std::size_t>(end - cycles.begin()));

    std::array<std::uint8_t, flash_id_read_size> bytes{};
    FlashIdRead read;
    read.count = link.read_cartridge(bytes.data(), bytes.size(), chip_base);
    read.id = FlashId{bytes[maker_offset], bytes[device_offset], bytes[type_offset]};

    send_reset_by_single_writes(link, chip_base);
    return read;
}

std::uint32_t cartridge_size_by_chip_ids(ReaderLink& link)
{
    // One chip at a time: a cartridge with a single chip mirrors it at 0x200000, and chip 0
    // must be back in read mode before the second probe looks there.
    return probe_chip(link, 0) + probe_chip(link, chip1_base);
}

}  // namespace harvell
