// harvell-cli in the language asked for with --lang, else in the system's (LANGUAGE, LC_ALL,
// LANG on Linux); a language Harvell has no translation for is English. No reader needed.
#include "cli/text_wrap.h"
#include "cli_process.h"

#include <QtTest>

using harvell::test::run_cli;

// Each test starts the tool through run_cli with an environment it builds itself, so the language
// comes from that environment and the arguments, not from the machine's own settings.
class CliLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void language_data()
    {
        QTest::addColumn<QString>("system");  // LANGUAGE
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("first_line");  // of standard output, else of standard error

        const QString english_usage = "Usage: harvell-cli [--device DIR] info";
        const QString japanese_usage = "使い方: harvell-cli [--device DIR] info";
        // An empty system value means the environment asks for no language, so only the arguments
        // can bring in Japanese.
        QTest::newRow("--lang ja")
            << "" << QStringList{"--lang", "ja", "--help"} << 0 << japanese_usage;
        QTest::newRow("--lang=ja after the verb")
            << "" << QStringList{"info", "--lang=ja", "--help"} << 0 << japanese_usage;
        QTest::newRow("--lang en")
            << "" << QStringList{"--lang", "en", "--help"} << 0 << english_usage;
        QTest::newRow("the system's language")
            << "ja" << QStringList{"--help"} << 0 << japanese_usage;
        QTest::newRow("--lang over the system's")
            << "ja" << QStringList{"--lang", "en", "--help"} << 0 << english_usage;
        QTest::newRow("no translation: English")
            << "" << QStringList{"--lang", "de", "--help"} << 0 << english_usage;
        QTest::newRow("a system language without one: English")
            << "de" << QStringList{"--help"} << 0 << english_usage;
        // Exit code 2 makes language() look at standard error, where the message is expected
        // translated but the mistyped verb kept as typed.
        QTest::newRow("errors too") << "" << QStringList{"--lang", "ja", "erase"} << 2
                                    << "harvell-cli: 不明なコマンド 'erase'";
        QTest::newRow("--lang without its language")
            << "" << QStringList{"info", "--lang"} << 2
            << "harvell-cli: option '--lang' needs a language";
    }

    void language()
    {
        QFETCH(QString, system);
        QFETCH(QStringList, args);
        QFETCH(int, exit_code);
        QFETCH(QString, first_line);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks LANG, so the host's locale can't change the result, and its UTF-8
        // encoding can carry the Japanese text.
        env.insert("LC_ALL", "C.UTF-8");
        // Set even when empty: otherwise a LANGUAGE inherited from the host would decide the rows
        // that expect English by default.
        env.insert("LANGUAGE", system);
        const harvell::test::CliRun run = run_cli(args, env);
        QCOMPARE(run.exit_code, exit_code);
        const QString shown = exit_code == 0 ? run.out : run.err;
        // Only the text before the first newline is compared, so whatever follows the usage or
        // error line is free to change.
        QCOMPARE(shown.section('\n', 0, 0), first_line);
    }

    // English counts in the singular where there is one: the source texts are plural.
    void english_singular()
    {
        QTemporaryDir data;
        const QString game = data.filePath("Harvell/vault/GAME");
        QVERIFY(QDir().mkpath(game));
        QFile kept(game + "/2026-12-16 12.00.00.ngf");
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("save") == 4);
        // Closing flushes QFile's buffer; the tool is another process and could otherwise find the
        // save still empty.
        kept.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "C.UTF-8");
        env.insert("XDG_DATA_HOME", data.path());
        // Keeps settings of the user running the test out of the result.
        env.insert("XDG_CONFIG_HOME", data.filePath("config"));
        const harvell::test::CliRun run = run_cli({"--lang", "en", "vault"}, env);
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.out.section('\n', 0, 0),
                 "The vault at " + data.filePath("Harvell/vault")
                     + " holds 1 save, newest first:");
    }

    // The Japanese help within the terminal's 80 columns, where each character takes two.
    void japanese_help_fits_the_terminal()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "C.UTF-8");
        const harvell::test::CliRun run = run_cli({"--lang", "ja", "--help"}, env);
        QCOMPARE(run.exit_code, 0);
        // Proves the help really is Japanese; English or empty output could pass the width loop
        // below.
        QVERIFY(run.out.contains("コマンド:\n  info"));
        // Width is counted in columns, not characters: 41 full-width characters take 82 columns
        // and fail, though the string's length is only 41.
        for (const QString& line : run.out.split('\n'))
            QVERIFY2(harvell::cli::display_width(line) <= 80, qPrintable(line));
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(CliLanguageTest)
#include "test_cli_language.moc"
