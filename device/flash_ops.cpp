#include "device/flash_ops.h"

#include "device/command_block.h"

#include <algorithm>

namespace harvell {

namespace {

constexpr std::uint32_t unlock_address_1 = 0x5555;
constexpr std::uint32_t unlock_address_2 = 0x2AAA;
constexpr std::uint8_t unlock_value_1 = 0xAA;
constexpr std::uint8_t unlock_value_2 = 0x55;
constexpr std::uint8_t reset_command = 0xF0;
constexpr std::uint8_t id_mode_command = 0x90;
constexpr std::uint8_t erase_command = 0x80;
constexpr std::uint8_t sector_erase_confirm = 0x30;

constexpr std::size_t staging_size = staging_blocks * command_block_size;
constexpr unsigned ready_poll_pause_ms = 1;
// Polls in a row in which the reader took no command or gave no reply. A reader that has gone
// will not report ready later, so the wait ends here instead of at the time bound.
constexpr int max_unanswered_polls = 3;

// The two unlock cycles followed by `command` at 0x5555.
void command_cycles(std::uint32_t chip_base, std::uint8_t command, std::uint32_t* addresses,
                    std::uint8_t* values)
{
    addresses[0] = chip_base + unlock_address_1;
    values[0] = unlock_value_1;
    addresses[1] = chip_base + unlock_address_2;
    values[1] = unlock_value_2;
    addresses[2] = chip_base + unlock_address_1;
    values[2] = command;
}

}  // namespace

void reset_sequence(std::uint32_t chip_base, std::uint32_t* addresses, std::uint8_t* values)
{
    command_cycles(chip_base, reset_command, addresses, values);
}

void id_mode_sequence(std::uint32_t chip_base, std::uint32_t* addresses, std::uint8_t* values)
{
    command_cycles(chip_base, id_mode_command, addresses, values);
}

void sector_erase_sequence(std::uint32_t chip_base, std::uint32_t sector_address,
                           std::uint32_t* addresses, std::uint8_t* values)
{
    reset_sequence(chip_base, addresses, values);
    command_cycles(chip_base, erase_command, addresses + 3, values + 3);
    addresses[6] = chip_base + unlock_address_1;
    values[6] = unlock_value_1;
    addresses[7] = chip_base + unlock_address_2;
    values[7] = unlock_value_2;
    addresses[8] = sector_address;
    values[8] = sector_erase_confirm;
}

FlashOps::FlashOps(ReaderLink& link)
    : link_(link)
{
}

void FlashOps::build_sector_map()
{
    for (int k = 0; k <= 31; ++k) {
        map_[k] = static_cast<std::uint32_t>(k) * 0x10000;
        map_[sectors_per_chip + k] = map_[k] + chip1_base;
    }
    // The boot sectors at the top of each chip: 32, 8, 8 and 16 KiB.
    const std::uint32_t top[] = {0x1F8000, 0x1FA000, 0x1FC000};
    for (int i = 0; i < 3; ++i) {
        map_[32 + i] = top[i];
        map_[sectors_per_chip + 32 + i] = top[i] + chip1_base;
    }
}

bool FlashOps::send_reset(std::uint32_t chip_base)
{
    std::uint32_t addresses[reset_sequence_length];
    std::uint8_t values[reset_sequence_length];
    reset_sequence(chip_base, addresses, values);
    return link_.cmd_write_sequence(addresses, values, reset_sequence_length);
}

bool FlashOps::send_id_mode(std::uint32_t chip_base)
{
    std::uint32_t addresses[id_mode_sequence_length];
    std::uint8_t values[id_mode_sequence_length];
    id_mode_sequence(chip_base, addresses, values);
    return link_.cmd_write_sequence(addresses, values, id_mode_sequence_length);
}

bool FlashOps::send_sector_erase(std::uint32_t chip_base, std::uint32_t sector_address)
{
    std::uint32_t addresses[sector_erase_sequence_length];
    std::uint8_t values[sector_erase_sequence_length];
    sector_erase_sequence(chip_base, sector_address, addresses, values);
    return link_.cmd_write_sequence(addresses, values, sector_erase_sequence_length);
}

bool FlashOps::wait_flash_ready(std::uint32_t chip_base)
{
    Platform& platform = link_.platform();
    const std::uint64_t start = platform.now_ms();
    int unanswered = 0;
    for (;;) {
        const std::optional<std::uint8_t> a = link_.cmd_read_byte(chip_base);
        const std::optional<std::uint8_t> b = link_.cmd_read_byte(chip_base);
        if (a && b && *a == *b)
            return true;
        unanswered = a && b ? 0 : unanswered + 1;
        if (unanswered >= max_unanswered_polls || platform.now_ms() - start >= ready_timeout_ms_)
            return false;
        platform.sleep_ms(ready_poll_pause_ms);
    }
}

bool FlashOps::erase_sector(int index)
{
    if (index < 0 || index >= 2 * sectors_per_chip)
        return false;
    build_sector_map();
    const std::uint32_t chip_base = index >= sectors_per_chip ? chip1_base : 0;
    // An erase that never reached the reader has nothing to wait for.
    if (!send_sector_erase(chip_base, map_[static_cast<std::size_t>(index)]))
        return false;
    const bool ready = wait_flash_ready(chip_base);
    // Also after a time-out: a chip that did finish is left in read mode.
    send_reset(chip_base);
    return ready;
}

bool FlashOps::erase_sector_pair(int k)
{
    if (k < 0 || k >= sectors_per_chip)
        return false;
    build_sector_map();
    if (!send_sector_erase(0, map_[static_cast<std::size_t>(k)])
        || !send_sector_erase(chip1_base, map_[static_cast<std::size_t>(sectors_per_chip + k)]))
        return false;
    // Both chips erase at once; once chip 0 has failed the pair has, so chip 1's wait would
    // only add its own bound.
    return wait_flash_ready(0) && wait_flash_ready(chip1_base);
}

bool FlashOps::write_data(std::uint32_t address, const std::uint8_t* source, std::size_t length)
{
    if (length > max_write_data_length)
        return false;
    staging_.resize(staging_size);
    const std::size_t blocks = length == 0 ? 0 : (length - 1) / write_data_payload + 1;
    std::fill(staging_.begin(),
              staging_.begin() + static_cast<std::ptrdiff_t>(blocks * command_block_size),
              std::uint8_t{0xFF});
    std::uint32_t block_address = address;
    for (std::size_t j = 0; j < blocks; ++j) {
        std::uint8_t* block = staging_.data() + j * command_block_size;
        const std::size_t payload = std::min(write_data_payload, length - j * write_data_payload);
        put_code(block, code_write_data);
        put_address(block, block_address);
        put_length(block, static_cast<std::uint16_t>(payload));
        std::copy(source + j * write_data_payload, source + j * write_data_payload + payload,
                  block + block_payload_offset);
        block_address += static_cast<std::uint32_t>(payload);
    }
    return link_.send_command_blocks(staging_.data(), blocks * command_block_size);
}

}  // namespace harvell
