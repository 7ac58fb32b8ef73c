#include "jobs/files/user_files.h"

#include "jobs/files/file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct UserFilesText {
    Q_DECLARE_TR_FUNCTIONS(UserFilesText)
};

InputFile refused(const QString& problem)
{
    return InputFile{QByteArray(), problem};
}

// QSaveFile writes beside the file a temporary one named after it, with a dot and six characters
// added: a name that fits the folder only without them would fail at the save, after the read.
const QString temporary_suffix = QStringLiteral(".XXXXXX");

// The file a save of `path` writes: where its links lead, followed as QSaveFile follows them,
// a link whose target does not exist yet included. Empty when the links go on past the
// system's own bound (a loop).
QString file_a_save_writes(const QString& path)
{
    constexpr int most_links = 40;  // Linux's bound on the links of one lookup
    QFileInfo file(path);
    for (int links = 0; file.isSymLink(); ++links) {
        if (links == most_links)
            return QString();
        file.setFile(file.symLinkTarget());
    }
    return file.filePath();
}
}  // namespace

InputFile read_input_file(const QString& path, InputKind kind, qint64 limit)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);  // follows symbolic links
    if (!info.exists())
        return refused(UserFilesText::tr("The file %1 does not exist.").arg(shown));
    if (info.isDir())
        return refused(kind == InputKind::rom
                           ? UserFilesText::tr("%1 is a folder, not a ROM file.").arg(shown)
                           : UserFilesText::tr("%1 is a folder, not a save file.").arg(shown));
    if (!info.isFile())
        return refused(UserFilesText::tr("%1 is not a regular file (a device, a pipe or a socket).")
                           .arg(shown));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(UserFilesText::tr("Can not read %1: %2").arg(shown, file.errorString()));
    InputFile input;
    input.bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError)
        return refused(UserFilesText::tr("Can not read %1: %2").arg(shown, file.errorString()));
    if (input.bytes.isEmpty())
        return refused(UserFilesText::tr("The file %1 is empty.").arg(shown));
    return input;
}

QString output_problem(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString saved = file_a_save_writes(path);
    if (saved.isEmpty())
        return cannot_save_line(path, system_reason(ELOOP));
    const QFileInfo target(saved);
    const QFileInfo folder(target.absolutePath());
    // Before its kinds: the kernel's files (/proc/self/status) pass for regular ones.
    if (folder.isDir() && holds_no_files(folder.filePath()))
        return cannot_save_line(path, system_reason(EOPNOTSUPP));
    if (target.exists()) {
        if (target.isDir())
            return UserFilesText::tr("Can not save %1: it is a folder; it was left as it is.")
                .arg(shown);
        if (!target.isFile())
            return UserFilesText::tr(
                       "Can not save %1: it is not a regular file (a device or a pipe); it was "
                       "left as it is.")
                .arg(shown);
        const QString refusal = write_refusal(saved);
        if (!refusal.isEmpty())
            return cannot_save_line(path, refusal);
    }
    if (folder.exists() && !folder.isDir())
        return cannot_save_line(path, system_reason(ENOTDIR));
    QString refusal = write_refusal(folder.filePath());
    if (refusal.isEmpty())
        refusal = name_refusal(folder.filePath(), target.fileName() + temporary_suffix);
    return refusal.isEmpty() ? QString() : cannot_save_line(path, refusal);
}

SavedFile save_output_file(const QString& path, const std::uint8_t* data, std::size_t size)
{
    const QString problem = output_problem(path);
    if (!problem.isEmpty())
        return SavedFile{QString(), problem};
    QSaveFile file(path);
    // Unbuffered: a buffered tail that fails to reach the disk at commit() (a full disk, the
    // file-size limit) would not stop the commit, which would then rename a cut file into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !write_all(file, data, size)
        || !file.commit())
        return SavedFile{QString(), cannot_save_line(path, write_failure(file))};
    return SavedFile{QFileInfo(path).absoluteFilePath(), QString()};
}

QString with_default_suffix(const QString& file, const QString& suffix)
{
    // "game." was typed with a suffix, an empty one: left as it is.
    if (!QFileInfo(file).suffix().isEmpty() || file.endsWith(QLatin1Char('.')))
        return file;
    return file + QLatin1Char('.') + suffix;
}

bool write_all(QFileDevice& file, const std::uint8_t* data, std::size_t size)
{
    qint64 written = 0;
    while (written < qint64(size)) {
        const qint64 now
            = file.write(reinterpret_cast<const char*>(data) + written, qint64(size) - written);
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

QString write_failure(const QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError)
        return UserFilesText::tr("the file could not be written in full");
    return file.errorString();
}

QString cannot_save_line(const QString& path, const QString& reason)
{
    return UserFilesText::tr("Can not save %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString stopped_before_saving()
{
    return UserFilesText::tr("Stopped; no file was written.");
}

}  // namespace harvell
