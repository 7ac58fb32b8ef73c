// Cartridge maps as Info returns them, built by hand for the window's tests: a flash cartridge
// and a cartridge sold with its game, with every kind of block the picture draws.
#pragma once

#include "app/cartridge_view.h"
#include "device/flash_data.h"
#include "jobs/cartridge_map.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>

// A chip of `size` bytes at `base`, its blocks neither the game's, protected nor save blocks.
inline harvell::MapChip map_chip(std::uint32_t base, std::uint32_t size)
{
    harvell::MapChip chip{base, size, {}};
    for (const harvell::FlashSector& sector : harvell::chip_sectors(size)) {
        harvell::MapBlock block;
        block.address = base + sector.address;
        block.size = sector.size;
        chip.blocks.push_back(block);
    }
    return chip;
}

// The block at `address`; it must be in the map.
inline harvell::MapBlock& map_block(harvell::CartridgeMap& map, std::uint32_t address)
{
    for (harvell::MapChip& chip : map.chips)
        for (harvell::MapBlock& block : chip.blocks)
            if (block.address == address)
                return block;
    throw std::out_of_range("no block at that address");
}

inline const harvell::MapBlock& map_block(const harvell::CartridgeMap& map, std::uint32_t address)
{
    return map_block(const_cast<harvell::CartridgeMap&>(map), address);
}

inline void set_saves(harvell::CartridgeMap& map, std::initializer_list<std::uint32_t> addresses,
                      harvell::SaveContent content)
{
    for (std::uint32_t address : addresses)
        map_block(map, address).save = content;
}

// Two chips of 2 MiB, a homebrew game the catalogue does not know: its header's block is the
// game's; chip 0's top blocks alternate data and erased, chip 1's were not read.
inline harvell::CartridgeMap flash_map()
{
    harvell::CartridgeMap map;
    map.chips = {map_chip(0, 0x200000), map_chip(0x200000, 0x200000)};
    map.game = harvell::GameBlocks::header;
    map_block(map, 0).game = true;
    set_saves(map, {0x1F0000, 0x1FA000}, harvell::SaveContent::erased);
    set_saves(map, {0x1F8000, 0x1FC000}, harvell::SaveContent::data);
    set_saves(map, {0x3F0000, 0x3F8000, 0x3FA000, 0x3FC000}, harvell::SaveContent::not_read);
    return map;
}

// One chip of 2 MiB sold with its game, which the catalogue knows at 1 MiB: its blocks up to
// 0x1F0000 are protected, the three boot blocks above are its save blocks.
inline harvell::CartridgeMap official_map()
{
    harvell::CartridgeMap map;
    map.chips = {map_chip(0, 0x200000)};
    map.game = harvell::GameBlocks::catalogue;
    map.game_size = 0x100000;
    for (harvell::MapBlock& block : map.chips[0].blocks) {
        block.game = block.address < map.game_size;
        block.is_protected = block.address <= 0x1F0000;
    }
    set_saves(map, {0x1F8000}, harvell::SaveContent::data);
    set_saves(map, {0x1FA000, 0x1FC000}, harvell::SaveContent::erased);
    return map;
}

// Inside `area`, which shows the `span` bytes from `from`: the point of the middle of `block`,
// worked out from its address alone; none when the block is outside the span.
inline std::optional<QPoint> middle_of(const QRect& area, std::uint32_t from, std::uint32_t span,
                                       const harvell::MapBlock& block)
{
    if (block.address < from || block.address + block.size > from + span)
        return std::nullopt;
    const std::uint64_t middle = block.address - from + block.size / 2;
    return QPoint(area.left() + int(middle * std::uint64_t(area.width()) / span),
                  area.center().y());
}

// Where a user points at a block: in its strip, or in the enlarged view for the chip's top.
inline QPoint point_of(const harvell::CartridgeView& view, int chip_index,
                       const harvell::MapChip& chip, const harvell::MapBlock& block)
{
    const std::uint32_t top = chip.base + chip.size - harvell::CartridgeView::enlarged_span;
    if (const auto point = middle_of(view.enlarged_rect(chip_index), top,
                                     harvell::CartridgeView::enlarged_span, block))
        return *point;
    return *middle_of(view.strip_rect(chip_index), chip.base, chip.size, block);
}

// The point of the block at `address` in the view's own map; none when it has no such block.
inline std::optional<QPoint> point_of(const harvell::CartridgeView& view, std::uint32_t address)
{
    const harvell::CartridgeMap& map = view.map();
    for (std::size_t i = 0; i < map.chips.size(); ++i)
        for (const harvell::MapBlock& block : map.chips[i].blocks)
            if (block.address == address)
                return point_of(view, int(i), map.chips[i], block);
    return std::nullopt;
}
