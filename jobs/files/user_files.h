// The user's files, by one set of rules in every job. A file a job reads is read whole before the
// job takes the reader. A file a job writes is checked before the reader is taken and again when
// it is saved, and is written through a temporary file renamed into place. Each refusal is one
// line, with the system's own reason wherever the system gave one.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

#include <cstddef>
#include <cstdint>

namespace harvell {

// What a file a job reads should hold, as its refusals name it.
enum class InputKind { rom, save };

struct InputFile {
    QByteArray bytes;  // empty when the file was refused
    QString problem;   // why it was refused, one line; empty when it was read
};

// Reads at most `limit` bytes of the file at `path`, which must be a regular file (or a link to
// one) that is not empty. What the path names is checked before the file is opened: opening a
// FIFO waits for a writer, and a device may never end.
InputFile read_input_file(const QString& path, InputKind kind, qint64 limit);

// Why no file can be saved at `path`, as one line ("Can not save PATH: ..."); empty when one can.
// The file checked is the one the save writes: where `path`'s links lead, a link whose target
// does not exist yet included (the save makes that target, as `>` in a shell does; the link
// stays). That file, where it exists, must be a regular file that may be written: a device or a
// pipe would be replaced by a new file, a folder cannot be. The folder it goes into must exist,
// may be written, must take its name (and the temporary file's beside it) and be no view of the
// kernel such as /proc. Nothing is changed; a full disk or a file-size limit only show when
// writing.
QString output_problem(const QString& path);

struct SavedFile {
    QString path;     // the file written, absolute; empty when nothing was saved
    QString problem;  // why nothing was saved, one line; empty when it was
};

// Checks `path` again as output_problem() does, then writes the `size` bytes at `data` through a
// temporary file renamed into place: a failed save never leaves a truncated file and never
// touches an existing file of that name (whose permissions the new one takes).
SavedFile save_output_file(const QString& path, const std::uint8_t* data, std::size_t size);

// `file` with ".<suffix>" added when its name has no suffix of its own.
QString with_default_suffix(const QString& file, const QString& suffix);

// Writes the `size` bytes at `data` to `file`. A write the disk took only in part sets no error;
// the write of the rest then fails with the system's reason (a full disk, a quota).
bool write_all(QFileDevice& file, const std::uint8_t* data, std::size_t size);

// The system's reason for a failed write; Qt has none to give ("Unknown error") when a write was
// only cut short.
QString write_failure(const QFileDevice& file);

// "Can not save PATH: REASON", the line of every save that failed.
QString cannot_save_line(const QString& path, const QString& reason);

// The line of a job that was stopped before it saved its file.
QString stopped_before_saving();

}  // namespace harvell
