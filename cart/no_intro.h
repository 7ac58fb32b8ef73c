// The No-Intro DAT data for both systems (no_intro_data.cpp, generated from
// data/no_intro_ngp.tsv by tools/gen_no_intro.py). No-Intro DAT data, from libretro-database
// (https://github.com/libretro/libretro-database), CC BY-SA 4.0: kept apart from the catalogue.
#pragma once

#include "cart/catalogue.h"

#include <cstddef>

namespace harvell {

// The DATs' version, "2026.08.01".
extern const char no_intro_version[];
// One row per rom, in DAT order; game_id comes from the rom's serial.
extern const KnownDump no_intro_dumps[];
extern const std::size_t no_intro_dumps_count;

}  // namespace harvell
