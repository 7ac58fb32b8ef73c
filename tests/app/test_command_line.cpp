// The window's command line: the read-back check, help and version requests, and what is
// reported as unknown.
#include "app/command_line.h"

#include <QtTest>

using harvell::WindowCommandLine;
using Request = WindowCommandLine::Request;

// Feeds argument lists to read_command_line() and compares the three things it returns: the
// request, whether the check was asked for, and the message about what was not understood. They
// are compared separately in each row, because one does not cancel another: a bad argument still
// leaves the rest of the line read. The request travels through a table column, so its type is
// declared to Qt's metatype system here. The help text is checked on its own, without a command
// line.
Q_DECLARE_METATYPE(Request)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("unknown");
        // A null string equals an empty one when QStrings are compared, so either counts as
        // nothing to report.
        const QString none;
        QTest::newRow("nothing") << QStringList{"harvell"} << Request::run << false << none;
        QTest::newRow("only -check")
            << QStringList{"harvell", "-check"} << Request::run << true << none;
        QTest::newRow("the CLI's --check")
            << QStringList{"harvell", "--check"} << Request::run << true << none;
        QTest::newRow("twice") << QStringList{"harvell", "-check", "--check"} << Request::run
                               << true << none;
        QTest::newRow("help") << QStringList{"harvell", "--help"} << Request::help << false << none;
        QTest::newRow("short help")
            << QStringList{"harvell", "-h"} << Request::help << false << none;
        // The check stays set although the version request will decide what happens.
        QTest::newRow("version with the check")
            << QStringList{"harvell", "--check", "--version"} << Request::version << true << none;
        QTest::newRow("short version")
            << QStringList{"harvell", "-v"} << Request::version << false << none;
        QTest::newRow("the first request decides")
            << QStringList{"harvell", "--version", "--help"} << Request::version << false << none;
        QTest::newRow("case matters") << QStringList{"harvell", "-CHECK"} << Request::run << false
                                      << "Unknown option 'CHECK'.";
        QTest::newRow("more letters") << QStringList{"harvell", "-checks"} << Request::run << false
                                      << "Unknown option 'checks'.";
        // At most two dashes are taken off as the prefix; the third stays and becomes part of the
        // reported name.
        QTest::newRow("three dashes") << QStringList{"harvell", "---check"} << Request::run << false
                                      << "Unknown option '-check'.";
        // The option still counts although its value is refused, and the message repeats it with
        // the dash.
        QTest::newRow("a value it does not take")
            << QStringList{"harvell", "-check=1"} << Request::run << true
            << "Unexpected value after '-check'.";
        // Several unknown options share one message in the order given, and the known one between
        // them still takes effect.
        QTest::newRow("misspelt among known")
            << QStringList{"harvell", "--chek", "-check", "-x"} << Request::run << true
            << "Unknown options: chek, x.";
        // Unlike unknown options, stray arguments get a sentence each, joined by a space.
        QTest::newRow("no dash") << QStringList{"harvell", "check", "game.ngp"} << Request::run
                                 << false
                                 << "Unexpected argument 'check'. Unexpected argument 'game.ngp'.";
        // The first entry is skipped whatever it looks like, even when it reads as an option.
        QTest::newRow("program name is not an argument")
            << QStringList{"--help"} << Request::run << false << none;
        // With not even a program name in the list, there is no first entry to skip.
        QTest::newRow("empty") << QStringList{} << Request::run << false << none;
    }

    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(Request, request);
        QFETCH(bool, check);
        QFETCH(QString, unknown);
        const WindowCommandLine line = harvell::read_command_line(args);
        QCOMPARE(line.request, request);
        QCOMPARE(line.check, check);
        QCOMPARE(line.unknown, unknown);
    }

    // Every option the parser knows is in the help, under the program's installed name.
    void help_names_every_option()
    {
        const QString help = harvell::help_text();
        QVERIFY2(help.startsWith("Usage: harvell [options]\n"), qPrintable(help));
        // Only presence is checked, not wording or order; a name that is missing is printed as the
        // failure's message.
        for (const char* option : {"--check", "--help", "--version", "HARVELL_DRIVES"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
