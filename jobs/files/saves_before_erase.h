// Before a job erases or programs blocks that may hold saves, it keeps what they hold in the save
// vault, from the one read it made of them. If the copy cannot be made (the disk is full) the job
// must not change anything.
#pragma once

#include "device/flash_data.h"
#include "jobs/files/save_label.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace harvell {

class SaveVault;

// A block's bytes as the cartridge held them before the job.
struct BlockBytes {
    FlashSector block;
    std::vector<std::uint8_t> bytes;
};

struct SavesBeforeErase {
    bool may_erase = false;  // false: the copy could not be made; `lines` say why
    QStringList lines;       // what became of the saves, for the user
    QString vault_file;      // the copy that holds them (stored now or earlier); empty when none
};

// Keeps `blocks` in `vault` as the saves `label` names (its game, time and maker; the blocks that
// hold data are filled in). Blocks that are all erased need no copy.
SavesBeforeErase keep_saves_before_erase(const SaveVault& vault, SaveLabel label,
                                         const std::vector<BlockBytes>& blocks);

// The line of a job that could not read a block to keep a copy of it (nothing was changed).
QString unreadable_before_erase_line(const FlashSector& block);

}  // namespace harvell
