// The save vault: what a cartridge's save blocks held before a job erased them, kept without
// being asked as an emulator's save file (.ngf), in a folder per game under the user's
// application data folder, named by date and time ("2026-12-16 14.30.15.ngf"). A copy the same
// as the game's newest is not stored twice; the newest `kept_per_game` are kept.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <vector>

namespace harvell {

struct VaultFile {
    QString game;     // the game's folder
    QDateTime taken;  // when the copy was made, local time, from its name
    qint64 size = 0;  // bytes
    QString path;
};

class SaveVault {
    Q_DECLARE_TR_FUNCTIONS(SaveVault)

public:
    static constexpr int kept_per_game = 100;

    // "vault" in the application's local data folder (QStandardPaths::AppLocalDataLocation).
    static QString default_folder();

    explicit SaveVault(QString folder);
    const QString& folder() const { return folder_; }

    // Where `game`'s copies go: its name (the catalogue's, else the header's title) made safe as
    // a folder name, or "Unknown game" when nothing of it is left.
    QString game_folder(const QString& game) const;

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
    // Keeps `ngf` as `game`'s copy made at `when`, then drops that game's oldest copies beyond
    // kept_per_game.
    Kept keep(const QString& game, const QByteArray& ngf, const QDateTime& when) const;

    // Every copy of every game, newest first.
    std::vector<VaultFile> files() const;

private:
    QString folder_;
};

}  // namespace harvell
