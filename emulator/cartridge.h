// The cartridge in the reader's slot, over its 4 MiB address space: a rewritable flash
// cartridge (two flash chips), an official cartridge (one or two flash chips of the game's
// size, with the game's blocks protected), a game cartridge (mask ROM), or no cartridge at all.
#pragma once

#include "emulator/flash_chip.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace harvell::emulator {

constexpr std::uint32_t cartridge_size = 0x400000;
constexpr std::uint8_t flash_maker_id = 0x98;
constexpr std::uint8_t flash_device_id = 0x2F;

// The size an official cartridge's chip has by its device byte: AB 512 KiB, 2C 1 MiB, else
// 2 MiB.
std::uint32_t official_chip_size(std::uint8_t device);

enum class CartModel { Flash, Official, Rom, None };

// A bus write and what it started in which chip.
struct BusEffect {
    int chip = 0;
    WriteEffect effect;
};

class Cartridge {
public:
    // `contents`: the initial bytes from address 0 (up to 4 MiB); the rest is erased.
    // `protected_blocks`: cartridge addresses of block starts, as for official(): a flash
    // cartridge whose chips protect blocks, as a tool must refuse to flash.
    static Cartridge flash(const std::vector<std::uint8_t>& contents, std::uint8_t type,
                           ChipTiming timing,
                           const std::vector<std::uint32_t>& protected_blocks = {});
    // `image` (1 byte to 4 MiB) repeats through the address space with the period of the
    // smallest power-of-two chip that holds it. The chips answer the autoselect command only
    // with an id.
    static Cartridge rom(const std::vector<std::uint8_t>& image, std::optional<ChipId> chip0_id,
                         std::optional<ChipId> chip1_id);
    // `contents` as for flash(); chip 1 only with `chip1_id`. Each chip's size follows its
    // device byte (official_chip_size). `protected_blocks`: cartridge addresses of block starts.
    static Cartridge official(const std::vector<std::uint8_t>& contents, ChipId chip0_id,
                              std::optional<ChipId> chip1_id,
                              const std::vector<std::uint32_t>& protected_blocks,
                              ChipTiming timing);
    static Cartridge none();

    CartModel model() const { return model_; }

    // Bus cycles by cartridge address; addresses past 4 MiB reach no chip.
    std::uint8_t read(std::uint32_t address);
    BusEffect write(std::uint32_t address, std::uint8_t value);
    // The reader's own data programming; false when no chip took the byte.
    bool program(std::uint32_t address, std::uint8_t value);
    // How long programming a byte at `address` takes, in microseconds (0 where no chip is).
    std::uint64_t program_us_per_byte(std::uint32_t address);
    void advance(std::uint64_t ms);

    // The 4 MiB as stored, without bus cycles.
    std::vector<std::uint8_t> contents() const;

    FlashChip* chip(int index);

private:
    Cartridge(CartModel model, std::vector<FlashChip> chips);
    FlashChip* chip_at(std::uint32_t address);

    CartModel model_;
    std::vector<FlashChip> chips_;
};

}  // namespace harvell::emulator
