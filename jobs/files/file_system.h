// What the user's files need of the operating system beyond Qt: its own words for an error, and
// whether this process may write a path. One implementation per OS, picked by CMake.
#pragma once

#include <QString>

namespace harvell {

// The system's text for the C library's error number `error`.
QString system_reason(int error);

// The system's reason why this process may not write `path` (a file or a folder); empty when it
// may. A missing or read-only folder, a read-only file or filesystem show beforehand; what only
// the write itself finds (a full disk, Windows' access lists) the save reports.
QString write_refusal(const QString& path);

}  // namespace harvell
