// What the user's files need of the operating system beyond Qt: its own words for an error,
// whether this process may write a path, the names a folder takes, the folders that hold no
// files, and how a file-size limit shows. One implementation per OS, picked by CMake.
#pragma once

#include <QString>

class QFileDevice;

namespace harvell {

// The system's text for the C library's error number `error`.
QString system_reason(int error);

// The system's reason why this process may not write `path` (a file or a folder); empty when it
// may. A missing or read-only folder, a read-only file or filesystem show beforehand; what only
// the write itself finds (a full disk, Windows' access lists) the save reports.
QString write_refusal(const QString& path);

// The system's reason why no file named `name` can be made in the existing `folder` (a name
// longer than its filesystem takes, a path longer than the system takes); empty when one can.
QString name_refusal(const QString& folder, const QString& name);

// Whether `folder` is in a filesystem through which the kernel shows itself (Linux's /proc and
// /sys), where a new file cannot be made whatever the permissions say.
bool holds_no_files(const QString& folder);

// What became of giving a file a name of its own.
enum class NameClaim {
    claimed,  // the file now has the new name
    in_use,   // another file has that name; both were left as they were
    failed,   // the system refused: the reason says why
};

// Gives the file at `from` the name `to`, in its folder, only where no file has that name: in
// one step, so that no other process can take the name between a check and the rename, and never
// over another file. `from` may still name the file afterwards (where the filesystem can only add
// a name); the caller removes it. On Windows the file must be closed.
NameClaim claim_new_name(const QString& from, const QString& to, QString& reason);

// Whether the bytes written to the open `file` have reached the disk.
bool sync_to_disk(QFileDevice& file);

// From the call on, a write that would take a file past the process's file-size limit
// (`ulimit -f`) fails with the system's reason instead of ending the program. Each program's
// main() calls it before any job runs.
void fail_writes_past_file_size_limit();

}  // namespace harvell
