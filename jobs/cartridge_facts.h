// What a job learned of the cartridge once its probe succeeded, each fact once: the game its
// header names, and the blocks it keeps its saves in (a pure function of the probe and of that
// game's size).
#pragma once

#include "cart/identify.h"
#include "device/cartridge_probe.h"
#include "device/save_blocks.h"
#include "jobs/files/save_label.h"
#include "jobs/job_result.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace harvell {

struct CartridgeFacts {
    std::optional<CartInfo> game;  // none when chip 0's first block holds no game header
    SaveBlockList saves;

    // The game's name as game_name() gives it; empty without a header.
    QString game_name() const;
    // The game as the records of its saves name it; none without a header.
    std::optional<SaveGame> save_game() const;
    // The image size the catalogue gives for the game; 0 when it does not know it.
    std::uint32_t catalogue_size() const;
};

CartridgeFacts learn_cartridge(const CartridgeProbe& probe);

// The game as a job's result names it.
GameFound game_found(const CartInfo& game);
// What the probe found, as a job's result gives it.
CartridgeType cartridge_type(const CartridgeProbe& probe);
// A chip block's bytes, as a job's result carries the header.
QByteArray header_bytes(const ChipBlock& block);

// A succeeded job's result as the cartridge it probed gives it: the game, the cartridge's kind,
// its header and its map (the save blocks' contents not read).
JobResult cartridge_result(const CartridgeProbe& probe, const CartridgeFacts& facts);

// The header block `head` identified; none when it holds no game header.
std::optional<CartInfo> identify_header(const ChipBlock& head);

}  // namespace harvell
