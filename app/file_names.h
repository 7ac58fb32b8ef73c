// The file dialogs' filters and the suffix a dump gets when the user types none.
#pragma once

#include <QString>

namespace harvell {

// The ROM files first, then everything.
QString rom_file_filter();
// Emulators' save files first, then everything.
QString save_file_filter();

// `file` with ".<suffix>" added when its name has no suffix of its own.
QString with_default_suffix(const QString& file, const QString& suffix);

}  // namespace harvell
