// Identifying a ROM file on disk, without a reader: the game in its header, as Info reports it,
// and whether it is a known good dump, as Dump reports it.
#pragma once

#include "jobs/image_summary.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace harvell {

struct FileIdentification {
    bool examined = false;  // false: the file could not be read as an image; lines say why
    QStringList lines;
    std::optional<ImageSummary> image;  // when examined
};

// Refuses a file that is missing, not a regular file, empty, unreadable or larger than a
// cartridge's whole address space (4 MiB), with one line saying which.
FileIdentification identify_file(const QString& path);

}  // namespace harvell
