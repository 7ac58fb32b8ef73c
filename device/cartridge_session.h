// One job's conversation with the cartridge in the reader, from the prepare command to the last
// write: everything the reader is told goes through here. A job asks it for facts (the probe) and
// actions (reads, the key, erases, writes); it never picks a command or a chip switch itself.
// Silent: every outcome is a value.
#pragma once

#include "device/cartridge_probe.h"
#include "device/flash_ops.h"
#include "device/flash_plan.h"
#include "device/reader_link.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace harvell {

// The bytes the reader deciphers a header under: the first of its key reply.
constexpr std::size_t reader_key_size = 8;
using ReaderKey = std::array<std::uint8_t, reader_key_size>;

class CartridgeSession {
public:
    // `link`: a reader found, and locked for the job.
    explicit CartridgeSession(ReaderLink& link);
    CartridgeSession(const CartridgeSession&) = delete;
    CartridgeSession& operator=(const CartridgeSession&) = delete;

    // Readies the reader for the cartridge (the prepare command) and probes it
    // (device/cartridge_probe.h). `hooks` serve the wait for a chip still erasing.
    const CartridgeProbe& open(const WaitHooks& hooks);
    // What open() found.
    const CartridgeProbe& probe() const { return probe_; }

    // The cartridge's bytes at `address`; see ReaderLink::read_cartridge(). `buffer` holds
    // `count` rounded up to a multiple of 1024.
    std::size_t read(std::uint8_t* buffer, std::size_t count, std::uint32_t address);
    // The block's bytes as they are on the cartridge; false when the read came back short.
    bool read_block(const FlashSector& block, std::vector<std::uint8_t>& bytes);

    // A fresh key from the reader, which deciphers what lands in the header under it; none when
    // its reply could not be read in full.
    std::optional<ReaderKey> request_key();

    // One erase step of a flash plan, or the erase of the block that starts at `address`.
    EraseOutcome erase(const EraseStep& step, const WaitHooks& hooks);
    EraseOutcome erase_block(std::uint32_t address, const WaitHooks& hooks);
    // Sends `length` bytes from `address` on as write data (FlashOps::write_data()).
    bool write(std::uint32_t address, const std::uint8_t* data, std::size_t length);

private:
    ReaderLink& link_;
    FlashOps ops_;
    CartridgeProbe probe_;
};

}  // namespace harvell
