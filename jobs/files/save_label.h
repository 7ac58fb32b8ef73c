// The record beside a save file the jobs write (a vault's copy, a backup): which game's saves it
// holds, when and by what it was made, and which blocks held data. The save file itself stays an
// emulator's .ngf, byte for byte; the record is "FILE.json" beside "FILE".
#pragma once

#include "cart/identify.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace harvell {

// The game a cartridge's header names: what tells two games' saves apart.
struct SaveGame {
    QByteArray title;  // the header's title bytes
    int id = 0;        // the header's game id
    QString name;      // the catalogue's name; empty where the catalogue does not know the game

    bool same_game(const SaveGame& other) const { return id == other.id && title == other.title; }
    // The catalogue's name, else the title as header texts are shown (visible_bytes()).
    QString shown() const;
};

SaveGame save_game_of(const CartInfo& info);

// What made a save file.
enum class MadeBy { flash, restore, backup };

struct SaveLabel {
    std::optional<SaveGame> game;  // none: the cartridge held no game header
    QDateTime taken;               // UTC
    MadeBy made_by = MadeBy::backup;
    QString source;  // the file flashed or restored; empty for a backup
    std::vector<std::uint32_t> blocks_with_data;  // cartridge addresses of the blocks holding data
};

// "FILE.json" for the save file "FILE".
QString label_path(const QString& save_file);

// Writes `label` beside `save_file`; why not, in one line, or empty when it was written.
QString write_label(const QString& save_file, const SaveLabel& label);

// The record beside `save_file`; none when there is none or it cannot be read as one.
std::optional<SaveLabel> read_label(const QString& save_file);

// "a flash of FILE", "a restore of FILE", "a backup", in the user's language.
QString made_by_text(const SaveLabel& label);

}  // namespace harvell
