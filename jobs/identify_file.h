// Identifying a ROM file on disk, without a reader: the game in its header, as Info reports it,
// and whether it is a known good dump, as Dump reports it.
#pragma once

#include <QString>
#include <QStringList>

namespace harvell {

struct FileIdentification {
    bool examined = false;  // false: the file could not be read as an image; lines say why
    QStringList lines;
};

// Refuses a file that is missing, not a regular file, empty, unreadable or larger than a
// cartridge's whole address space (4 MiB), with one line saying which.
FileIdentification identify_file(const QString& path);

}  // namespace harvell
