#include "device/reader_link.h"

#include "device/command_block.h"

#include <algorithm>

namespace harvell {

ReaderLink::ReaderLink(Platform& platform)
    : platform_(platform)
{
}

std::string ReaderLink::device_file(const char* name) const
{
    return root_.empty() ? std::string() : platform_.join(root_, name);
}

std::string ReaderLink::command_file() const
{
    return device_file(command_file_name);
}
std::string ReaderLink::status_file() const
{
    return device_file(status_file_name);
}
std::string ReaderLink::cartridge_file() const
{
    return device_file(cartridge_file_name);
}

LockAttempt ReaderLink::lock_reader()
{
    if (root_.empty()) {
        LockAttempt none;
        none.error = "no reader has been found";
        return none;
    }
    return platform_.lock_file(status_file());
}

bool ReaderLink::send_command_blocks(std::uint8_t* buffer, std::size_t length)
{
    for (std::size_t at = 0; at + command_block_size <= length; at += command_block_size)
        stamp_block(buffer + at);
    // Before any discovery there is no drive to send to: the path would otherwise name
    // the root of the current filesystem.
    if (root_.empty())
        return false;
    // What the reader does for a command may leave it serving the other chip.
    served_chip_.reset();
    return platform_.write_whole_file(command_file(), buffer, length);
}

std::size_t ReaderLink::read_device_file(const std::string& path, std::uint8_t* buffer,
                                         std::size_t count, std::uint32_t offset)
{
    if (path.empty())
        return 0;
    const std::unique_ptr<RawReader> reader = platform_.open_unbuffered(path, offset);
    if (!reader)
        return 0;
    std::size_t total = 0;
    // Moves on by whole pieces, so a count of 1500 reads at 0 and 1024 and can return 2048, more
    // than was asked for.
    for (std::size_t position = 0; position < count; position += Platform::piece_size) {
        const std::size_t got = reader->read_piece(buffer + position);
        total += got;
        if (got < Platform::piece_size)
            break;
    }
    return total;
}

std::size_t ReaderLink::read_cartridge(std::uint8_t* buffer, std::size_t count,
                                       std::uint32_t offset)
{
    const int chip = chip_of(offset);
    if (served_chip_ != chip)
        read_device_file(cartridge_file(), buffer, std::min(count, chip_switch_read_size), offset);
    const std::size_t got = read_device_file(cartridge_file(), buffer, count, offset);
    // A read that brought nothing may not have switched either.
    if (got > 0)
        served_chip_ = chip;
    return got;
}

bool ReaderLink::send_single(std::uint8_t* block)
{
    return send_command_blocks(block, command_block_size);
}

bool ReaderLink::cmd_prepare()
{
    std::uint8_t block[command_block_size] = {};
    put_code(block, code_prepare);
    return send_single(block);
}

bool ReaderLink::cmd_write_byte(std::uint32_t address, std::uint8_t value)
{
    std::uint8_t block[command_block_size] = {};
    put_code(block, code_write_byte);
    put_address(block, address);
    block[block_value_offset] = value;
    return send_single(block);
}

bool ReaderLink::cmd_write_sequence(const std::vector<BusCycle>& cycles)
{
    if (cycles.size() > max_sequence_writes)
        return false;
    std::uint8_t blocks[max_sequence_writes * command_block_size] = {};
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        std::uint8_t* block = blocks + i * command_block_size;
        put_code(block, code_write_byte);
        put_address(block, cycles[i].address);
        block[block_value_offset] = cycles[i].value;
    }
    return send_command_blocks(blocks, cycles.size() * command_block_size);
}

std::optional<std::uint8_t> ReaderLink::cmd_read_byte(std::uint32_t address)
{
    std::uint8_t block[command_block_size] = {};
    put_code(block, code_read_byte);
    put_address(block, address);
    if (!send_single(block))
        return std::nullopt;
    std::uint8_t reply[Platform::piece_size];
    // Even a short piece will do here, because only its first byte is used.
    if (read_device_file(status_file(), reply, sizeof reply, 0) == 0)
        return std::nullopt;
    return reply[0];
}

std::size_t ReaderLink::cmd_key_request(std::uint8_t* buffer)
{
    std::uint8_t block[command_block_size] = {};
    put_code(block, code_key_request);
    if (!send_single(block))
        return 0;
    // A total below 2048 means the reply was cut short; the caller has to check for it.
    return read_device_file(status_file(), buffer, key_reply_size, 0);
}

}  // namespace harvell
