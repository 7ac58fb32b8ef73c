// The save blocks in the user's words.
#pragma once

#include "device/save_blocks.h"

#include <QString>

#include <vector>

namespace harvell {

// "Save blocks: 0x1FA000 8 KiB, 0x1FC000 16 KiB"
QString save_blocks_line(const std::vector<FlashSector>& blocks);

// Why a cartridge has no save blocks, one sentence; empty for none.
QString save_blocks_problem_line(SaveBlocksProblem problem);

}  // namespace harvell
