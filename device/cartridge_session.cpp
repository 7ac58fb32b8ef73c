/*
 * One job's calls run over a single link, shared with the FlashOps that erases and writes. open()
 * comes first: it sends the prepare command and stores what the probe finds, which probe() then
 * hands out. Until then probe() shows only default values.
 */
#include "device/cartridge_session.h"

#include <algorithm>

namespace harvell {

CartridgeSession::CartridgeSession(ReaderLink& link)
    : link_(link),
      ops_(link)
{
}

const CartridgeProbe& CartridgeSession::open(const WaitHooks& hooks)
{
    link_.cmd_prepare();
    // The reference returned is to the member, so a second open() changes what earlier callers
    // hold.
    probe_ = probe_cartridge(link_, ops_, hooks);
    return probe_;
}

std::size_t CartridgeSession::read(std::uint8_t* buffer, std::size_t count, std::uint32_t address)
{
    return link_.read_cartridge(buffer, count, address);
}

bool CartridgeSession::read_block(const FlashSector& block, std::vector<std::uint8_t>& bytes)
{
    // Whole pieces: a block's size is a multiple of the reader's 1 KiB.
    bytes.assign(block.size, 0);
    // After a short read `bytes` still has the block's full size; only the result tells.
    return read(bytes.data(), bytes.size(), block.address) == bytes.size();
}

std::optional<ReaderKey> CartridgeSession::request_key()
{
    link_.cmd_prepare();
    std::array<std::uint8_t, key_reply_size> reply{};
    // Eight bytes suffice even if the rest of the reply is missing; seven give no key.
    if (link_.cmd_key_request(reply.data()) < reader_key_size)
        return std::nullopt;
    ReaderKey key{};
    std::copy_n(reply.begin(), key.size(), key.begin());
    return key;
}

EraseOutcome CartridgeSession::erase(const EraseStep& step, const WaitHooks& hooks)
{
    // A pair step covers the sector of that index in both chips.
    return step.unit == EraseUnit::pair ? ops_.erase_sector_pair(step.index, hooks)
                                        : ops_.erase_sector(step.index, hooks);
}

EraseOutcome CartridgeSession::erase_block(std::uint32_t address, const WaitHooks& hooks)
{
    return ops_.erase_sector_at(address, hooks);
}

bool CartridgeSession::write(std::uint32_t address, const std::uint8_t* data, std::size_t length)
{
    return ops_.write_data(address, data, length);
}

}  // namespace harvell
