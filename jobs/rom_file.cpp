/*
 * Checks what the path names, then opens the file and reads it up to the limit. Every refusal
 * leaves through refused(), which pairs empty bytes with a message, so an empty `problem` tells
 * the caller that the bytes can be used.
 */
#include "jobs/rom_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace harvell {

namespace {

QString rom_text(const char* text)
{
    return QCoreApplication::translate("RomFile", text);
}

RomFile refused(const QString& problem)
{
    return RomFile{QByteArray(), problem};
}

}  // namespace

RomFile read_rom_file(const QString& path, qint64 limit)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);  // follows symbolic links
    if (!info.exists())
        return refused(rom_text("The file %1 does not exist.").arg(shown));
    if (info.isDir())
        return refused(rom_text("%1 is a folder, not a ROM file.").arg(shown));
    if (!info.isFile())
        return refused(
            rom_text("%1 is not a regular file (a device, a pipe or a socket).").arg(shown));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(rom_text("Can not read %1: %2").arg(shown, file.errorString()));
    RomFile rom;
    // A longer file is cut at `limit` without a problem being set. A caller that accepts N bytes
    // can pass N + 1 and test for the extra byte.
    rom.bytes = file.read(limit);
    // read() returns an empty array on an error as well as at the end of the file, so the error is
    // tested before emptiness.
    if (file.error() != QFileDevice::NoError)
        return refused(rom_text("Can not read %1: %2").arg(shown, file.errorString()));
    if (rom.bytes.isEmpty())
        return refused(rom_text("The file %1 is empty.").arg(shown));
    return rom;
}

}  // namespace harvell
