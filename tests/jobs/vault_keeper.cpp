// A process that keeps one copy in a save vault, as a job of another Harvell would: the tests
// start several at once. Arguments: the vault's folder, the game, the time (ISO 8601, UTC) and
// the copy's bytes; prints the copy's path, or the error, and exits 0 when it was stored.
#include "jobs/files/save_vault.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    const harvell::SaveVault vault(arguments[1]);
    const harvell::SaveLabel label{harvell::SaveGame{arguments[2].toUtf8(), 1, QString()},
                                   QDateTime::fromString(arguments[3], Qt::ISODate),
                                   harvell::MadeBy::flash,
                                   QStringLiteral("/roms/game.ngp"),
                                   {}};
    const harvell::SaveVault::Kept kept = vault.keep(label, arguments[4].toUtf8());
    const bool stored = kept.outcome == harvell::SaveVault::Kept::Outcome::stored;
    std::puts((stored ? kept.path : kept.error).toLocal8Bit().constData());
    return stored ? 0 : 1;
}
