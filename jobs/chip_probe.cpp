#include "jobs/chip_probe.h"

#include "device/flash_ops.h"

namespace harvell {

namespace {

bool known_maker(std::uint8_t maker)
{
    return maker == 0x98 || maker == 0xEC || maker == 0xB0;
}

// Size of one chip, or 0 when it is absent or unknown.
std::uint32_t probe_chip(ReaderLink& link, std::uint32_t chip_base, std::uint8_t* buffer)
{
    if (read_flash_id(link, chip_base, buffer) != flash_id_read_size)
        return 0;
    return chip_size_from_id(buffer[0], buffer[1]);
}

}  // namespace

void send_reset_by_single_writes(ReaderLink& link, std::uint32_t chip_base)
{
    std::uint32_t addresses[reset_sequence_length];
    std::uint8_t values[reset_sequence_length];
    reset_sequence(chip_base, addresses, values);
    for (int i = 0; i < reset_sequence_length; ++i)
        link.cmd_write_byte(addresses[i], values[i]);
}

std::size_t read_flash_id(ReaderLink& link, std::uint32_t chip_base, std::uint8_t* buffer,
                          IdModeEntry entry)
{
    std::uint32_t addresses[reset_sequence_length + id_mode_sequence_length];
    std::uint8_t values[reset_sequence_length + id_mode_sequence_length];
    int count = 0;
    if (entry == IdModeEntry::reset_then_id_mode) {
        reset_sequence(chip_base, addresses, values);
        count = reset_sequence_length;
    }
    id_mode_sequence(chip_base, addresses + count, values + count);
    count += id_mode_sequence_length;
    link.cmd_write_sequence(addresses, values, count);

    const std::size_t got = link.read_cartridge(buffer, flash_id_read_size, chip_base);

    send_reset_by_single_writes(link, chip_base);
    return got;
}

std::uint32_t chip_size_from_id(std::uint8_t maker, std::uint8_t device)
{
    if (!known_maker(maker))
        return 0;
    switch (device) {
    case 0xAB: return 0x80000;   // 4 Mbit
    case 0x2C: return 0x100000;  // 8 Mbit
    case 0x2F: return 0x200000;  // 16 Mbit
    default: return 0;
    }
}

std::uint32_t cartridge_size_by_chip_ids(ReaderLink& link, std::uint8_t* buffer)
{
    // One chip at a time: a cartridge with a single chip mirrors it at 0x200000, and chip 0
    // must be back in read mode before the second probe looks there.
    return probe_chip(link, 0, buffer) + probe_chip(link, chip1_base, buffer);
}

}  // namespace harvell
