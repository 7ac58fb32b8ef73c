// The name the Dump dialog proposes: a game's name made safe as a file name on every platform.
#include "app/file_names.h"

#include <QtTest>

// Checks how file names are proposed from a game's name and which suffixes count as a ROM's. The
// dump and backup names clean the game's name in the same way; the first then adds the suffix it
// is given, the second the day and .ngf. A name with nothing usable in it gives an empty proposal.
class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void proposed_dump_file_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("catalogue name kept as it is")
            << "Pocket Fighting Series - King of Fighters R-1 (Euro, Jpn)"
            << "Pocket Fighting Series - King of Fighters R-1 (Euro, Jpn).ngc";
        QTest::newRow("apostrophe, tilde and non-ASCII kept")
            << QString::fromUtf8("Dive Alert - Becky's ~ \xe3\x83\x87")
            << QString::fromUtf8("Dive Alert - Becky's ~ \xe3\x83\x87.ngc");
        // Each slash becomes a space, and the dots and spaces then leading the name are dropped.
        QTest::newRow("path separators") << "../../etc/passwd"
                                         << "etc passwd.ngc";
        QTest::newRow("backslash and drive") << "C:\\Windows\\x"
                                             << "C Windows x.ngc";
        QTest::newRow("characters Windows forbids") << "a*b?c\"d<e>f|g"
                                                    << "a b c d e f g.ngc";
        // 0x7F is appended as a QChar because a hex escape takes every hex digit after it: "\x7Fd"
        // would swallow the d.
        QTest::newRow("control characters") << QString("a\tb\nc") + QChar(0x7F) + "d"
                                            << "a b c d.ngc";
        // A header's title reaches the dialog as Info shows it, its bytes escaped: the escapes
        // stay readable without the backslash a file name may not hold.
        QTest::newRow("a header title's escapes") << "\\x0A>Success!\\x0A\\x1B"
                                                  << "_x0A Success!_x0A_x1B.ngc";
        // The text is A\\x41: the pair is read first and becomes a space, so x41 is not taken for
        // an escape.
        QTest::newRow("an escaped backslash is a separator") << "A\\\\x41"
                                                             << "A x41.ngc";
        QTest::newRow("spaces collapsed, ends trimmed") << "  SAMPLE   SCROLL  "
                                                        << "SAMPLE SCROLL.ngc";
        QTest::newRow("trailing dots and spaces") << "GAME. . ."
                                                  << "GAME.ngc";
        QTest::newRow("leading dots") << ".hidden"
                                      << "hidden.ngc";
        // Windows reserves such names in either case and even with a suffix, so the underscore
        // goes before ".ngc".
        QTest::newRow("reserved device name") << "con"
                                              << "con_.ngc";
        QTest::newRow("reserved with a port number") << "LPT1"
                                                     << "LPT1_.ngc";
        QTest::newRow("a longer name is not reserved") << "CONSOLE"
                                                       << "CONSOLE.ngc";
        // No bare ".ngc" is proposed.
        QTest::newRow("nothing left") << " . / .. " << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void proposed_dump_file()
    {
        QFETCH(QString, game);
        QFETCH(QString, proposed);
        QCOMPARE(harvell::proposed_dump_file(game, QStringLiteral("ngc")), proposed);
    }

    // The backup dialog's name: the game and the day; nothing without a game.
    void proposed_backup_file_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("a catalogue name") << "Delta Warp (Jpn)" << "Delta Warp (Jpn) 2026-12-31.ngf";
        // The padding goes before the day is added, so one space separates them.
        QTest::newRow("a padded header title") << "ASTEROIDS   " << "ASTEROIDS 2026-12-31.ngf";
        QTest::newRow("path separators made safe") << "a/b" << "a b 2026-12-31.ngf";
        // The day alone is not proposed as a name.
        QTest::newRow("no game") << "   " << QString();
    }
    void proposed_backup_file()
    {
        QFETCH(QString, game);
        QFETCH(QString, proposed);
        // The day is passed in, so the result does not depend on the clock.
        QCOMPARE(harvell::proposed_backup_file(game, QDate(2026, 12, 31)), proposed);
    }

    void rom_suffixes()
    {
        for (const char* suffix : {"ngp", "NGPC", "ngc"})
            QVERIFY(harvell::is_rom_suffix(QString::fromLatin1(suffix)));
        // The whole suffix must match: "ngpx" merely starts with a known one.
        for (const char* suffix : {"ngf", "bin", "", "ngpx"})
            QVERIFY(!harvell::is_rom_suffix(QString::fromLatin1(suffix)));
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_file_names.moc"
