// The window's command line: help and version requests, and which arguments are unknown.
#include "app/command_line.h"

#include <QtTest>

using harvell::CommandLine;
using Request = CommandLine::Request;

Q_DECLARE_METATYPE(Request)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void requests_and_unknown_arguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Request>("request");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("nothing") << QStringList{"harvell"} << Request::run << QStringList{};
        QTest::newRow("both check spellings")
            << QStringList{"harvell", "-check", "--check"} << Request::run << QStringList{};
        QTest::newRow("help") << QStringList{"harvell", "--help"} << Request::help << QStringList{};
        QTest::newRow("short help")
            << QStringList{"harvell", "-h"} << Request::help << QStringList{};
        QTest::newRow("version") << QStringList{"harvell", "--check", "--version"}
                                 << Request::version << QStringList{};
        QTest::newRow("short version")
            << QStringList{"harvell", "-v"} << Request::version << QStringList{};
        QTest::newRow("the first request decides") << QStringList{"harvell", "--version", "--help"}
                                                   << Request::version << QStringList{"--help"};
        QTest::newRow("misspelt and stray")
            << QStringList{"harvell", "--chek", "game.ngp", "-CHECK"} << Request::run
            << QStringList{"--chek", "game.ngp", "-CHECK"};
        QTest::newRow("program name is not an argument")
            << QStringList{"--help"} << Request::run << QStringList{};
    }

    void requests_and_unknown_arguments()
    {
        QFETCH(QStringList, args);
        QFETCH(Request, request);
        QFETCH(QStringList, unknown);
        const CommandLine line = harvell::read_command_line(args);
        QCOMPARE(line.request, request);
        QCOMPARE(line.unknown, unknown);
    }
};

QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
