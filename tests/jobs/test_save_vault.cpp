// The save vault without a reader: where copies go and how they are named (by game, with the
// title's other bytes escaped, and by the time in UTC), each copy's record, a copy the same as the
// newest not stored twice, the oldest dropped beyond the limit but never the copy just made, a
// name in use never written over, a folder that cannot be made, and the listing the vault job
// gives.
#include "cart_images.h"
#include "job_record.h"
#include "jobs/files/save_label.h"
#include "jobs/files/save_vault.h"
#include "jobs/session.h"
#include "jobs/vault_job.h"
#include "os_platform.h"
#include "vault_files.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace harvell;
using namespace harvell::test;

namespace {

// A flash's copy of the saves of the game the catalogue names `game`, made at `when`.
SaveLabel label_of(const QString& game, const QDateTime& when)
{
    return SaveLabel{SaveGame{game.toUtf8(), 7, game}, when, MadeBy::flash, "/roms/new.ngp", {}};
}

// The same for a game the catalogue does not know, by its header's title.
SaveLabel titled(const QByteArray& title, const QDateTime& when)
{
    return SaveLabel{SaveGame{title, 7, QString()}, when, MadeBy::restore, "/saves/old.ngf", {}};
}

}  // namespace

Q_DECLARE_METATYPE(harvell::SaveLabel)

class SaveVaultTest : public QObject {
    Q_OBJECT
private slots:
    void copies_are_named_by_game_and_time_data()
    {
        QTest::addColumn<SaveLabel>("label");
        QTest::addColumn<QString>("folder");
        QTest::newRow("catalogue name")
            << label_of("Pocket Tennis (Euro, Jpn)", noon) << "Pocket Tennis (Euro, Jpn)";
        QTest::newRow("a catalogue name that names a path") << label_of("../../etc", noon) << "etc";
        QTest::newRow("nothing left of the name") << label_of(" . ", noon) << "Unknown game";
        QTest::newRow("no game header")
            << SaveLabel{std::nullopt, noon, MadeBy::flash, "/roms/new.ngp", {}} << "Unknown game";
        QTest::newRow("a title") << titled("ASTEROIDS", noon) << "ASTEROIDS";
        QTest::newRow("a title's bytes of 0x80 and up") << titled("NEO\xF5\x80"
                                                                  "CUP",
                                                                  noon)
                                                        << "NEO_xF5_x80CUP";
        QTest::newRow("a title's control bytes and path characters")
            << titled("A/B:\x01?", noon) << "A_x2FB_x3A_x01_x3F";
        QTest::newRow("a title's leading and trailing dots and blanks")
            << titled(". A. ", noon) << "_x2E_x20A_x2E";
        // The blanks that pad a title: no part of its name, as earlier versions named it.
        QTest::newRow("a title padded with blanks") << titled("ASTEROIDS   ", noon) << "ASTEROIDS";
        QTest::newRow("a title that is an escape") << titled("NEO_xF5", noon) << "NEO_x5FxF5";
        QTest::newRow("a title that is a device name") << titled("aux", noon) << "au_x78";
        QTest::newRow("an empty title") << titled("", noon) << "Unknown game";
    }

    void copies_are_named_by_game_and_time()
    {
        QFETCH(SaveLabel, label);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const SaveVault vault(dir.filePath("vault"));
        const SaveVault::Kept kept = vault.keep(label, "first");
        QVERIFY2(kept.outcome == SaveVault::Kept::Outcome::stored, qPrintable(kept.error));
        QCOMPARE(kept.path, dir.filePath("vault/" + folder + "/2026-12-16 12.00.00 UTC.ngf"));
        QCOMPARE(read_file(kept.path), QByteArray("first"));
        QCOMPARE(QDir(dir.filePath("vault")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{folder});
    }

    // Titles that differ only in bytes that are not printable ASCII, or in an escape written out,
    // keep their saves apart.
    void distinct_titles_get_distinct_folders()
    {
        // (The blanks that pad a title are no part of it: "NEO " is "NEO".)
        const QList<QByteArray> titles{"NEO\xF5", "NEO\xF6", "NEO_xF5", "NEO_x5FxF5",
                                       "NEO",     " NEO",    "NEO.",    "NEO\x01"};
        QTemporaryDir dir;
        const SaveVault vault(dir.path());
        QSet<QString> folders;
        for (const QByteArray& title : titles)
            folders.insert(vault.game_folder(SaveGame{title, 1, QString()}));
        QCOMPARE(folders.size(), titles.size());
    }

    // The record beside a copy says what it holds, and reads back as it was written.
    void each_copy_has_its_record()
    {
        QTemporaryDir dir;
        const SaveVault vault(dir.path());
        SaveLabel label = titled("NEO\xF5"
                                 "CUP",
                                 noon);
        label.blocks_with_data = {0x1F0000, 0x3FA000};
        const QString path = vault.keep(label, "saves").path;
        QCOMPARE(read_file(path), QByteArray("saves"));  // the .ngf is the save file alone
        const std::optional<SaveLabel> read = read_label(path);
        QVERIFY(read && read->game);
        QCOMPARE(read->game->title,
                 QByteArray("NEO\xF5"
                            "CUP"));
        QCOMPARE(read->game->id, 7);
        QCOMPARE(read->game->shown(), QString("NEO\\xF5CUP"));
        QCOMPARE(read->taken, noon);
        QCOMPARE(int(read->made_by), int(MadeBy::restore));
        QCOMPARE(read->source, QString("/saves/old.ngf"));
        QCOMPARE(read->blocks_with_data, (std::vector<std::uint32_t>{0x1F0000, 0x3FA000}));
        const std::vector<VaultFile> files = vault.files();
        QCOMPARE(files.size(), std::size_t(1));
        QCOMPARE(files.front().game, QString("NEO\\xF5CUP"));
    }

    // The same bytes as the newest copy are not stored again; other bytes are, also within the
    // same second; bytes the same as an older copy only are stored (the newest differs).
    void same_as_newest_is_not_stored_twice()
    {
        QTemporaryDir dir;
        const SaveVault vault(dir.path());
        using Outcome = SaveVault::Kept::Outcome;
        QCOMPARE(int(vault.keep(label_of("GAME", noon), "a").outcome), int(Outcome::stored));
        const SaveVault::Kept again = vault.keep(label_of("GAME", noon.addSecs(60)), "a");
        QCOMPARE(int(again.outcome), int(Outcome::same_as_newest));
        QCOMPARE(again.path, dir.filePath("GAME/2026-12-16 12.00.00 UTC.ngf"));
        QCOMPARE(int(vault.keep(label_of("GAME", noon), "b").outcome), int(Outcome::stored));
        QCOMPARE(int(vault.keep(label_of("GAME", noon), "a").outcome), int(Outcome::stored));
        QCOMPARE(copies_in(dir.filePath("GAME")),
                 (QStringList{"2026-12-16 12.00.00 UTC (2).ngf", "2026-12-16 12.00.00 UTC (3).ngf",
                              "2026-12-16 12.00.00 UTC.ngf"}));
        QCOMPARE(read_file(vault.files().front().path), QByteArray("a"));
    }

    void only_the_newest_are_kept()
    {
        QTemporaryDir dir;
        const SaveVault vault(dir.path());
        const int made = SaveVault::kept_per_game + 3;
        for (int i = 0; i < made; ++i)
            vault.keep(label_of("GAME", noon.addSecs(i)), QByteArray::number(i));
        vault.keep(label_of("OTHER", noon), "x");
        const QStringList names = copies_in(dir.filePath("GAME"));
        QCOMPARE(names.size(), SaveVault::kept_per_game);
        QCOMPARE(names.first(), noon.addSecs(3).toString("yyyy-MM-dd HH.mm.ss") + " UTC.ngf");
        QVERIFY(!QFileInfo::exists(
            label_path(dir.filePath("GAME/" + noon.toString("yyyy-MM-dd HH.mm.ss") + " UTC.ngf"))));
        QCOMPARE(copies_in(dir.filePath("OTHER")).size(), 1);
    }

    // The copy just made is never the one pruned, whatever the names around it say: a clock set
    // back behind the newest copy, copies named in local time by an earlier version in another
    // zone, or a second past which others were made.
    void the_new_copy_is_never_pruned_data()
    {
        QTest::addColumn<QString>("earlier_names");  // "%1": the copy's number
        QTest::addColumn<QString>("zone");           // where the earlier names were made
        QTest::addColumn<QDateTime>("now");
        QTest::newRow("the clock behind the newest copy's name")
            << "2027-01-01 00.00.00 UTC (%1).ngf"
            << "UTC" << noon;
        // 12.00 in Tokyo was 03.00 UTC; the names read later than 05.00 UTC, the copies are older.
        QTest::newRow("local names of a zone ahead of UTC")
            << "2026-12-16 12.00.00 (%1).ngf"
            << "Asia/Tokyo" << noon.addSecs(-7 * 3600);
        // The night Berlin's clocks go back: copies made at 02.59 summer time, then one at 02.10
        // winter time, which is later.
        QTest::newRow("the fall-back hour")
            << "2026-10-25 00.59.00 UTC (%1).ngf"
            << "Europe/Berlin" << QDateTime(QDate(2026, 10, 25), QTime(1, 10), Qt::UTC);
    }

    void the_new_copy_is_never_pruned()
    {
        QFETCH(QString, earlier_names);
        QFETCH(QString, zone);
        QFETCH(QDateTime, now);
        QTemporaryDir dir;
        const SaveVault vault(dir.path(), QTimeZone(zone.toLatin1()));
        QVERIFY(QDir().mkpath(dir.filePath("GAME")));
        for (int i = 1; i <= SaveVault::kept_per_game; ++i)
            QVERIFY(
                write_file(dir.filePath("GAME/" + earlier_names.arg(i)), QByteArray::number(i)));
        const SaveVault::Kept kept = vault.keep(label_of("GAME", now), "new");
        QVERIFY2(kept.outcome == SaveVault::Kept::Outcome::stored, qPrintable(kept.error));
        QCOMPARE(read_file(kept.path), QByteArray("new"));
        QVERIFY(copies_in(dir.filePath("GAME")).size() >= SaveVault::kept_per_game);
        // Listed by the time it was made, not by its name.
        const std::vector<VaultFile> files = vault.files();
        const bool clock_behind
            = QTest::currentDataTag() == QByteArray("the clock behind the newest copy's name");
        QCOMPARE(clock_behind ? files.back().path : files.front().path, kept.path);
    }

    // A file that already has the copy's name, whoever made it, is never written over: the copy
    // takes the next free name.
    void a_name_in_use_is_never_written_over()
    {
        QTemporaryDir dir;
        const SaveVault vault(dir.path());
        QVERIFY(QDir().mkpath(dir.filePath("GAME")));
        const QString taken = dir.filePath("GAME/2026-12-16 12.00.00 UTC.ngf");
        QVERIFY(write_file(taken, "another job's copy"));
        QVERIFY(write_file(dir.filePath("GAME/2026-12-16 12.00.00 UTC (2).ngf"), "a third"));
        const SaveVault::Kept kept = vault.keep(label_of("GAME", noon.addSecs(-1)), "mine");
        QCOMPARE(read_file(taken), QByteArray("another job's copy"));
        const SaveVault::Kept second = vault.keep(label_of("GAME", noon), "mine again");
        QCOMPARE(second.path, dir.filePath("GAME/2026-12-16 12.00.00 UTC (3).ngf"));
        QCOMPARE(read_file(second.path), QByteArray("mine again"));
        QCOMPARE(read_file(taken), QByteArray("another job's copy"));
        QCOMPARE(read_file(kept.path), QByteArray("mine"));
        // No temporary file is left beside them.
        QCOMPARE(QDir(dir.filePath("GAME"))
                     .entryList(QDir::Files | QDir::Hidden)
                     .filter(".incoming")
                     .size(),
                 0);
    }

    // Where the folder cannot be made nothing is stored, and the reason is given.
    void a_vault_that_cannot_be_made_fails()
    {
        QTemporaryDir dir;
        QVERIFY(write_file(dir.filePath("vault"), "a file where the folder would go"));
        const SaveVault::Kept kept
            = SaveVault(dir.filePath("vault")).keep(label_of("GAME", noon), "a");
        QCOMPARE(int(kept.outcome), int(SaveVault::Kept::Outcome::failed));
        QVERIFY2(kept.error.contains(QDir::toNativeSeparators(dir.filePath("vault/GAME"))),
                 qPrintable(kept.error));
    }

    // `harvell-cli vault`: every copy of every game, newest first, numbered, its fields separated
    // by tabs: its date and time on the user's clock, game, maker, size and file; an empty vault
    // says so, and `--game` keeps the games whose name holds the text.
    void vault_job_lists_newest_first()
    {
        QTemporaryDir dir;
        Session session{harvell::test::os_platform()};
        session.set_vault_folder(dir.filePath("vault"));
        session.set_clock(Clock{[] { return noon; }, QTimeZone("Asia/Tokyo")});
        JobRecord empty = run_job(new VaultJob(session));
        QCOMPARE(empty.results, QList<int>{1});
        QCOMPARE(empty.lines,
                 QStringList{"The vault at " + QDir::toNativeSeparators(dir.filePath("vault"))
                             + " holds no saves yet."});

        const SaveVault vault(session.vault_folder());
        const QString older = vault.keep(titled("ASTEROIDS", noon), QByteArray(2048, 'a')).path;
        const QString newer = vault.keep(label_of("Delta Warp (Jpn)", noon.addDays(1)), "bbb").path;
        // A copy made before copies had records: its game from its folder, its maker unknown.
        QVERIFY(QDir().mkpath(vault.folder() + "/Old Game"));
        const QString old_copy = vault.folder() + "/Old Game/2026-12-16 20.00.00.ngf";
        QVERIFY(write_file(old_copy, "old"));  // 11.00 UTC, in Tokyo's time
        const JobRecord listed = run_job(new VaultJob(session));
        QCOMPARE(listed.results, QList<int>{1});
        const QString tab = "\t";
        QCOMPARE(
            listed.lines,
            (QStringList{"The vault at " + QDir::toNativeSeparators(vault.folder())
                             + " holds 3 saves, newest first:",
                         QStringList{"1", "2026-12-17 21:00:00", "Delta Warp (Jpn)",
                                     "a flash of " + QDir::toNativeSeparators("/roms/new.ngp"),
                                     "3 bytes", QDir::toNativeSeparators(newer)}
                             .join(tab),
                         QStringList{"2", "2026-12-16 21:00:00", "ASTEROIDS",
                                     "a restore of " + QDir::toNativeSeparators("/saves/old.ngf"),
                                     "2 KiB", QDir::toNativeSeparators(older)}
                             .join(tab),
                         QStringList{"3", "2026-12-16 20:00:00", "Old Game", "not recorded",
                                     "3 bytes", QDir::toNativeSeparators(old_copy)}
                             .join(tab)}));

        // One game's copies keep their numbers in the whole listing.
        const JobRecord one_game = run_job(new VaultJob(session, "aster"));
        QCOMPARE(one_game.lines.size(), 2);
        QVERIFY2(one_game.lines[1].startsWith("2\t2026-12-16 21:00:00\tASTEROIDS\t"),
                 qPrintable(one_game.lines[1]));
        const JobRecord no_game = run_job(new VaultJob(session, "Tennis"));
        QCOMPARE(no_game.lines.last(),
                 QString("None of them is of a game whose name holds Tennis."));
    }
};

QTEST_GUILESS_MAIN(SaveVaultTest)
#include "test_save_vault.moc"
