// Before a job erases blocks that may hold saves, it reads them and keeps them in the save vault.
// If the copy cannot be made (a read fails, the disk is full) the job must not erase anything.
#pragma once

#include "device/flash_data.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace harvell {

class ReaderLink;
class SaveVault;

struct SavesBeforeErase {
    bool may_erase = false;  // false: the copy could not be made; `lines` say why
    QStringList lines;       // what became of the saves, for the user
    std::vector<std::vector<std::uint8_t>> contents;  // each block's bytes as read, in order
    QString vault_file;  // the copy that holds them (stored now or earlier); empty when none
};

// Reads `blocks` and keeps them in `vault` as the saves of `game` (the cartridge's, as its header
// names it; empty for none), made at `when`. Blocks that are all erased need no copy.
SavesBeforeErase keep_saves_before_erase(ReaderLink& link, const SaveVault& vault,
                                         const QString& game,
                                         const std::vector<FlashSector>& blocks,
                                         const QDateTime& when);

}  // namespace harvell
