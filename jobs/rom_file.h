// Reading a ROM file from disk: its bytes, or one line that says why it cannot be used.
#pragma once

#include <QByteArray>
#include <QString>

namespace harvell {

struct RomFile {
    QByteArray bytes;  // empty when the file was refused
    QString problem;   // why it was refused, one plain line; empty when it was read
};

// Reads at most `limit` bytes of the file at `path`, which must be a regular file that is not
// empty. What the path names is checked before the file is opened: opening a FIFO waits for a
// writer, and a device may never end.
RomFile read_rom_file(const QString& path, qint64 limit);

}  // namespace harvell
