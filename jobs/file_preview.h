// A quick look at a job's input file before the job runs, for a front end that asks the user
// first: the game a ROM file holds, or where a save file's records land on the cartridge. The
// job reads the file again and refuses it with its own words; a preview that could not read it
// asks nothing.
#pragma once

#include "jobs/job_result.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace harvell {

struct RomPreview {
    bool read = false;       // false: the file cannot be flashed as it is
    std::uint32_t size = 0;  // bytes
    // The end of the area the flash rewrites: blocks from there on keep what they hold.
    std::uint32_t area_end = 0;
    std::optional<GameFound> game;  // none when it starts with no game header
    QByteArray image;               // the file's bytes
};

RomPreview preview_rom_file(const QString& path);

struct SavePreview {
    bool read = false;  // false: not a save file the restore would take
    // The cartridge address of each record's first byte, in file order; records at an address
    // where the console sees no chip are left out (the restore refuses them).
    std::vector<std::uint32_t> addresses;
};

SavePreview preview_save_file(const QString& path);

}  // namespace harvell
