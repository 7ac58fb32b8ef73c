// The save vault: what a cartridge's save blocks held before a job erased them, kept without
// being asked as an emulator's save file (.ngf), in a folder per game under the user's
// application data folder, named by the time in UTC ("2026-12-16 14.30.15 UTC.ngf"), with its
// record beside it (jobs/files/save_label.h). A copy the same as the game's newest is not stored
// twice; the newest `kept_per_game` are kept, and never at the cost of the copy just made.
#pragma once

#include "jobs/files/save_label.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace harvell {

struct VaultFile {
    QString folder;   // the game's folder's name
    QString game;     // the game's name: its record's, else its folder's
    QDateTime taken;  // when the copy was made, UTC, from its name
    qint64 size = 0;  // bytes
    QString path;
    std::optional<SaveLabel> label;  // none for a copy made before copies had records
};

class SaveVault {
    Q_DECLARE_TR_FUNCTIONS(SaveVault)

public:
    static constexpr int kept_per_game = 100;
    // More than a copy of every block of a 4 MiB cartridge: not a copy.
    static constexpr qint64 largest_copy = 0x800000;

    // The user's vault (jobs/files/app_places.h).
    static QString default_folder();

    // Copies made before their names were in UTC are named in local time: `zone`'s.
    explicit SaveVault(QString folder, QTimeZone zone = QTimeZone::systemTimeZone());
    const QString& folder() const { return folder_; }

    // Where `game`'s copies go: the catalogue's name made safe as a folder name, else the
    // header's title with its other bytes escaped, or "Unknown game" when nothing is left.
    QString game_folder(const std::optional<SaveGame>& game) const;

    struct Kept {
        enum class Outcome {
            stored,          // `path` is the new copy
            same_as_newest,  // nothing stored: `path`, the game's newest copy, holds the same
            failed,          // nothing stored: `error` says why in one line, in the system's words
        };
        Outcome outcome = Outcome::failed;
        QString path;
        QString error;
    };
    // Keeps `ngf` as a copy of the saves of `label`'s game made at `label.taken`, under a name
    // of its own (never over another file, whichever job made it), with `label` beside it; once
    // it is on the disk, drops that game's oldest copies beyond kept_per_game that are older than
    // it.
    Kept keep(const SaveLabel& label, const QByteArray& ngf) const;

    // Every copy of every game, newest first.
    std::vector<VaultFile> files() const;

    // Removes a copy and its record; false when the copy is still there.
    static bool remove(const VaultFile& file);

private:
    QString folder_;
    QTimeZone zone_;
};

}  // namespace harvell
