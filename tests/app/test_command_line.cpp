// The window's command line: the read-back check, the language, help and version requests, and
// what is reported as unknown once Qt has taken its own options.
#include "app/command_line.h"

#include <QtTest>

using harvell::WindowCommandLine;
using Request = WindowCommandLine::Request;

// Checks how a command line is read and what of it is reported, in two steps. read_command_line()
// turns the full argument list into a WindowCommandLine; unknown_arguments() and file_argument()
// then take that result together with the list Qt left over, and answer from both. Each slot runs
// once for every row its _data slot adds, and fetches the columns by name. The metatype lets a
// Request travel through such a column.
Q_DECLARE_METATYPE(Request)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // A row pairs one argument list with everything expected of it: the request, the check flag
    // and the exact report text. Rows in error still state request and check, since a mistake in
    // one argument does not stop the others from being read.
    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("unknown");
        // A null string stands for "nothing to report"; QString compares null and empty as equal,
        // so either result passes.
        const QString none;
        QTest::newRow("nothing") << QStringList{"harvell"} << Request::run << false << none;
        QTest::newRow("only -check")
            << QStringList{"harvell", "-check"} << Request::run << true << none;
        QTest::newRow("the CLI's --check")
            << QStringList{"harvell", "--check"} << Request::run << true << none;
        // Both spellings set the same flag, so a repeat changes nothing and is not reported.
        QTest::newRow("twice") << QStringList{"harvell", "-check", "--check"} << Request::run
                               << true << none;
        QTest::newRow("help") << QStringList{"harvell", "--help"} << Request::help << false << none;
        QTest::newRow("short help")
            << QStringList{"harvell", "-h"} << Request::help << false << none;
        // The request does not clear the flag: both come back set.
        QTest::newRow("version with the check")
            << QStringList{"harvell", "--check", "--version"} << Request::version << true << none;
        QTest::newRow("short version")
            << QStringList{"harvell", "-v"} << Request::version << false << none;
        QTest::newRow("the first request decides")
            << QStringList{"harvell", "--version", "--help"} << Request::version << false << none;
        // A single dash introduces a whole name, not a cluster of letters: the report names
        // 'CHECK' once, not C, H and so on.
        QTest::newRow("case matters") << QStringList{"harvell", "-CHECK"} << Request::run << false
                                      << "Unknown option 'CHECK'.";
        QTest::newRow("more letters") << QStringList{"harvell", "-checks"} << Request::run << false
                                      << "Unknown option 'checks'.";
        // Two dashes at most are taken as the prefix, so the third stays in the reported name.
        QTest::newRow("three dashes") << QStringList{"harvell", "---check"} << Request::run << false
                                      << "Unknown option '-check'.";
        // The option still counts although its value is refused. This message quotes it with the
        // dash as typed, while unknown options are named without theirs.
        QTest::newRow("a value it does not take")
            << QStringList{"harvell", "-check=1"} << Request::run << true
            << "Unexpected value after '-check'.";
        // Two or more unknown options share one plural sentence, in the order given; the known one
        // between them is skipped.
        QTest::newRow("misspelt among known")
            << QStringList{"harvell", "--chek", "-check", "-x"} << Request::run << true
            << "Unknown options: chek, x.";
        // The first operand is accepted as the file, so only the second is unexpected.
        QTest::newRow("no dash") << QStringList{"harvell", "check", "game.ngp"} << Request::run
                                 << false
                                 << "Unexpected argument 'game.ngp'.";  // 'check' is the file
        // The first element is the program's name whatever it looks like, so this --help requests
        // nothing.
        QTest::newRow("program name is not an argument")
            << QStringList{"--help"} << Request::run << false << none;
        // With no program name to skip, reading must still not touch a first element.
        QTest::newRow("empty") << QStringList{} << Request::run << false << none;
        QTest::newRow("a value missing") << QStringList{"harvell", "--check", "--lang"}
                                         << Request::run << true << "Missing value after '--lang'.";
        // The report goes by kind, not by position: --lang comes last on the line but its missing
        // value is reported second. 'file' is absent from the report because it is the one operand
        // allowed.
        QTest::newRow("every kind at once")
            << QStringList{"harvell", "-check=1", "--chek", "file", "stray", "--lang"} << Request::run
            << true
            << "Unexpected value after '-check'. Missing value after '--lang'. Unknown option "
               "'chek'. Unexpected argument 'stray'.";
    }

    // The same list is passed as the line and as what Qt left.
    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(Request, request);
        QFETCH(bool, check);
        QFETCH(QString, unknown);
        const WindowCommandLine line = harvell::read_command_line(args);
        QCOMPARE(line.request, request);
        QCOMPARE(line.check, check);
        // Nothing taken by Qt.
        QCOMPARE(harvell::unknown_arguments(line, args), unknown);
    }

    // The line is read before QApplication takes Qt's options out of it (`left`): those and
    // their values are not reported, what Qt left is, as often as it is left.
    void qt_options_are_not_unknown_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("unknown");
        QTest::newRow("a style and a platform")
            << QStringList{"harvell", "-style", "fusion", "-platform", "offscreen", "-check"}
            << QStringList{"harvell", "-check"} << QString();
        // --reverse stands in the full list but not in the left one, so it goes unreported just
        // like -style=fusion.
        QTest::newRow("with an unknown option")
            << QStringList{"harvell", "--reverse", "--chek", "-style=fusion"}
            << QStringList{"harvell", "--chek"} << "Unknown option 'chek'.";
        // Equal texts are told apart by count. Of three "fusion", two are left; the first of those
        // is the file, so exactly one is reported.
        QTest::newRow("a stray argument that is also a value")
            << QStringList{"harvell", "-style", "fusion", "fusion", "fusion"}
            << QStringList{"harvell", "fusion", "fusion"} << "Unexpected argument 'fusion'.";
    }

    void qt_options_are_not_unknown()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, left);
        QFETCH(QString, unknown);
        // The line is read from the full list and only the report is narrowed to the left one.
        // Passing args twice would report Qt's options as unknown.
        QCOMPARE(harvell::unknown_arguments(harvell::read_command_line(args), left), unknown);
    }

    // harvell FILE: the first operand Qt left, not a value of Qt's options.
    void file_argument_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("file");
        QTest::newRow("none") << QStringList{"harvell", "-check"} << QStringList{"harvell", "-check"}
                              << QString();
        QTest::newRow("a ROM file") << QStringList{"harvell", "game.ngp", "-check"}
                                    << QStringList{"harvell", "game.ngp", "-check"} << "game.ngp";
        // In the full list the first operand-like word is "fusion"; only the left list shows that
        // saves.ngf is the file.
        QTest::newRow("after a Qt option's value")
            << QStringList{"harvell", "-style", "fusion", "saves.ngf"}
            << QStringList{"harvell", "saves.ngf"} << "saves.ngf";
        // After "--" a name with a leading dash is an operand and keeps that dash.
        QTest::newRow("after --") << QStringList{"harvell", "--", "-odd.ngp"}
                                  << QStringList{"harvell", "--", "-odd.ngp"} << "-odd.ngp";
    }
    void file_argument()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, left);
        QFETCH(QString, file);
        QCOMPARE(harvell::file_argument(harvell::read_command_line(args), left), file);
    }

    // --lang in every form the programs take; its value, not the next option, even when that
    // looks like one.
    void language_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("check");
        QTest::newRow("none") << QStringList{"harvell", "--check"} << QString() << true;
        QTest::newRow("--lang ja") << QStringList{"harvell", "--lang", "ja"} << "ja" << false;
        QTest::newRow("--lang=ja") << QStringList{"harvell", "--lang=ja", "-check"} << "ja" << true;
        QTest::newRow("-lang en") << QStringList{"harvell", "-lang", "en"} << "en" << false;
        // --lang takes the next argument unconditionally, so "--check" becomes the language and
        // the check flag stays false.
        QTest::newRow("a value like an option")
            << QStringList{"harvell", "--lang", "--check"} << "--check" << false;
        // "--" ends the options, so neither a language nor a check is read from what follows.
        QTest::newRow("after --, an operand")
            << QStringList{"harvell", "--", "--lang", "ja"} << QString() << false;
    }

    void language()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, language);
        QFETCH(bool, check);
        const WindowCommandLine line = harvell::read_command_line(args);
        QCOMPARE(line.language, language);
        QCOMPARE(line.check, check);
    }

    // Every option the parser knows is in the help, under the program's installed name.
    void help_names_every_option()
    {
        const QString help = harvell::help_text();
        // The usage line is matched from the very start of the text up to its line break, so
        // nothing may be put before or on the end of it.
        QVERIFY2(help.startsWith("Usage: harvell [options] [FILE]\n"), qPrintable(help));
        for (const char* option : {"--check", "--help", "--version", "HARVELL_DRIVES"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }
};

// A guiless main creates no QApplication, so no Qt option is taken out of a real command line
// here; the left lists above are written by hand.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
