// The file dialogs' filters and the name the Dump dialog proposes (the suffix a file gets when
// the user types none is jobs/files/user_files.h's).
#pragma once

#include <QDate>
#include <QString>

namespace harvell {

// The ROM files first, then everything.
QString rom_file_filter();
// Emulators' save files first, then everything.
QString save_file_filter();

// A dump of `game` (a game's name or a header title) named after it, safe on every platform:
// no path separators, no characters or names Windows forbids, then ".<suffix>". Empty when
// nothing of the name is left.
QString proposed_dump_file(const QString& game, const QString& suffix);

// The name the saves' backup dialog proposes: "GAME DATE.ngf", the date as 2026-12-31.
QString proposed_backup_file(const QString& game, const QDate& day);

// Whether a file's suffix (without the dot, any case) is a ROM file's, as the filter lists them.
bool is_rom_suffix(const QString& suffix);

}  // namespace harvell
