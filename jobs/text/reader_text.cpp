/*
 * Describes the drives that were examined in the search for a reader: the one taken, by firmware
 * and folder, or the others with the reason each was passed over. Labels, paths, error texts and
 * firmware strings come from outside the program, so each goes through a visible-text conversion
 * before it is put into a line.
 */
#include "jobs/text/reader_text.h"

#include "cart/visible_text.h"
#include "device/reader_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct ReaderText {
    Q_DECLARE_TR_FUNCTIONS(ReaderText)
};

// Text from a drive or a device shown as one line: control characters would break it.
QString one_line(const QString& text)
{
    return visible_text(text);
}

QString path_text(const std::string& root)
{
    // The path is decoded from the system's 8-bit encoding first, then given native separators,
    // then made visible, so the conversion sees the text as it will be shown.
    return one_line(QDir::toNativeSeparators(QString::fromLocal8Bit(root.c_str())));
}

QString why_not_taken(const ExaminedDrive& drive)
{
    switch (drive.verdict) {
    case DriveVerdict::label_mismatch:
        if (drive.label.empty())
            return ReaderText::tr("no volume label");
        return ReaderText::tr("label \"%1\" is not a reader's")
            .arg(one_line(QString::fromLocal8Bit(drive.label.c_str())));
    case DriveVerdict::status_unreadable:
        // The most specific reason wins: the system's error text if there is one, then a plain
        // message when no byte came back, and the byte counts only for a record cut short.
        if (!drive.error.empty())
            return ReaderText::tr("status file %1 unreadable: %2")
                .arg(QString::fromLatin1(status_file_name),
                     one_line(QString::fromLocal8Bit(drive.error.c_str())));
        if (drive.firmware_bytes == 0)
            return ReaderText::tr("status file %1 unreadable")
                .arg(QString::fromLatin1(status_file_name));
        return ReaderText::tr(
                   "status file %1 unreadable: %2 of the %3 bytes of its firmware record came back")
            .arg(QString::fromLatin1(status_file_name))
            .arg(drive.firmware_bytes)
            .arg(firmware_record_size);
    case DriveVerdict::firmware_mismatch:
        return ReaderText::tr("firmware string \"%1\" is not a reader's")
            .arg(firmware_text(drive.firmware.value_or(std::string())));
    // These two have no reason to give; discovery_failure_detail() leaves such drives out before
    // it asks.
    case DriveVerdict::not_removable:
    case DriveVerdict::taken: break;
    }
    return QString();
}

}  // namespace

QString firmware_text(const std::string& firmware)
{
    // The length is passed along because the bytes may include a zero, which would otherwise end
    // the string early.
    return visible_bytes(QByteArray(firmware.data(), int(firmware.size())));
}

QString reader_line(const ExaminedDrive& reader)
{
    return ReaderText::tr("Reader: %1 at %2")
        .arg(reader_firmware_text(reader), reader_folder_text(reader));
}

QString reader_folder_text(const ExaminedDrive& reader)
{
    return path_text(reader.root);
}

QString reader_firmware_text(const ExaminedDrive& reader)
{
    // A drive whose firmware was not read gives an empty text here.
    return firmware_text(reader.firmware.value_or(std::string()));
}

QString discovery_failure_detail(const Discovery& discovery)
{
    QStringList drives;
    for (const ExaminedDrive& drive : discovery.examined)
        if (drive.verdict != DriveVerdict::not_removable && drive.verdict != DriveVerdict::taken)
            drives << QStringLiteral("%1 (%2)").arg(path_text(drive.root), why_not_taken(drive));
    if (drives.isEmpty())
        return ReaderText::tr("No removable drive was found.");
    //: %1 lists the drives, each with what was wrong with it.
    return ReaderText::tr("Drives examined: %1.", nullptr, int(drives.size()))
        .arg(drives.join(QStringLiteral("; ")));
}

}  // namespace harvell
