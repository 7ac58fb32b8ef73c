// The save vault without a reader: where copies go and how they are named, a copy the same as
// the newest not stored twice, the oldest dropped beyond the limit, a folder that cannot be
// made, and the listing the vault job gives.
#include "cart_images.h"
#include "job_record.h"
#include "jobs/files/save_vault.h"
#include "jobs/session.h"
#include "jobs/vault_job.h"
#include "os_platform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace harvell;
using namespace harvell::test;

namespace {

const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0, 0));

QStringList names_in(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class SaveVaultTest : public QObject {
    Q_OBJECT
private slots:
    void copies_are_named_by_game_and_time_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("folder");
        QTest::newRow("catalogue name") << "Pocket Tennis (Euro, Jpn)"
                                        << "Pocket Tennis (Euro, Jpn)";
        QTest::newRow("a title that names a path") << "../../etc"
                                                   << "etc";
        QTest::newRow("nothing left of the title") << " . "
                                                   << "Unknown game";
    }

    void copies_are_named_by_game_and_time()
    {
        QFETCH(QString, game);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const SaveVault vault(dir.filePath("vault"));
        const SaveVault::Kept kept = vault.keep(game, "first", noon);
        QCOMPARE(int(kept.outcome), int(SaveVault::Kept::Outcome::stored));
        QCOMPARE(kept.path, dir.filePath("vault/" + folder + "/2026-12-16 12.00.00.ngf"));
        QCOMPARE(read_file(kept.path), QByteArray("first"));
        QCOMPARE(QDir(dir.filePath("vault")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{folder});
    }

    // The same bytes as the newest copy are not stored again; other bytes are, also within the
    // same second; bytes the same as an older copy only are stored (the newest differs).
    void same_as_newest_is_not_stored_twice()
    {
        QTemporaryDir dir;
        const SaveVault vault(dir.path());
        using Outcome = SaveVault::Kept::Outcome;
        QCOMPARE(int(vault.keep("GAME", "a", noon).outcome), int(Outcome::stored));
        const SaveVault::Kept again = vault.keep("GAME", "a", noon.addSecs(60));
        QCOMPARE(int(again.outcome), int(Outcome::same_as_newest));
        QCOMPARE(again.path, dir.filePath("GAME/2026-12-16 12.00.00.ngf"));
        QCOMPARE(int(vault.keep("GAME", "b", noon).outcome), int(Outcome::stored));
        QCOMPARE(int(vault.keep("GAME", "a", noon).outcome), int(Outcome::stored));
        QCOMPARE(names_in(dir.filePath("GAME")),
                 (QStringList{"2026-12-16 12.00.00 (2).ngf", "2026-12-16 12.00.00 (3).ngf",
                              "2026-12-16 12.00.00.ngf"}));
        QCOMPARE(read_file(vault.files().front().path), QByteArray("a"));
    }

    void only_the_newest_are_kept()
    {
        QTemporaryDir dir;
        const SaveVault vault(dir.path());
        const int made = SaveVault::kept_per_game + 3;
        for (int i = 0; i < made; ++i)
            vault.keep("GAME", QByteArray::number(i), noon.addSecs(i));
        vault.keep("OTHER", "x", noon);
        const QStringList names = names_in(dir.filePath("GAME"));
        QCOMPARE(names.size(), SaveVault::kept_per_game);
        QCOMPARE(names.first(), noon.addSecs(3).toString("yyyy-MM-dd HH.mm.ss") + ".ngf");
        QCOMPARE(names_in(dir.filePath("OTHER")).size(), 1);
    }

    // Where the folder cannot be made nothing is stored, and the reason is given.
    void a_vault_that_cannot_be_made_fails()
    {
        QTemporaryDir dir;
        QVERIFY(write_file(dir.filePath("vault"), "a file where the folder would go"));
        const SaveVault::Kept kept = SaveVault(dir.filePath("vault")).keep("GAME", "a", noon);
        QCOMPARE(int(kept.outcome), int(SaveVault::Kept::Outcome::failed));
        QVERIFY2(kept.error.contains(QDir::toNativeSeparators(dir.filePath("vault/GAME"))),
                 qPrintable(kept.error));
    }

    // `harvell-cli vault`: every copy of every game, newest first, with its date, game, size and
    // file; an empty vault says so.
    void vault_job_lists_newest_first()
    {
        QTemporaryDir dir;
        Session session{harvell::test::os_platform()};
        session.set_vault_folder(dir.filePath("vault"));
        JobRecord empty = run_job(new VaultJob(session));
        QCOMPARE(empty.results, QList<int>{1});
        QCOMPARE(empty.lines,
                 QStringList{"The vault at " + QDir::toNativeSeparators(dir.filePath("vault"))
                             + " holds no saves yet."});

        const SaveVault vault(session.vault_folder());
        const QString older = vault.keep("ASTEROIDS", QByteArray(2048, 'a'), noon).path;
        const QString newer = vault.keep("Delta Warp (Jpn)", "bbb", noon.addDays(1)).path;
        const JobRecord listed = run_job(new VaultJob(session));
        QCOMPARE(listed.results, QList<int>{1});
        QCOMPARE(
            listed.lines,
            (QStringList{
                "The vault at " + QDir::toNativeSeparators(vault.folder())
                    + " holds 2 saves, newest first:",
                "2026-12-17 12:00:00  Delta Warp (Jpn)  3 bytes  " + QDir::toNativeSeparators(newer),
                "2026-12-16 12:00:00  ASTEROIDS  2 KiB  " + QDir::toNativeSeparators(older)}));
    }
};

QTEST_GUILESS_MAIN(SaveVaultTest)
#include "test_save_vault.moc"
