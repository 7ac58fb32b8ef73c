// The command line: only an argument that is exactly "-check" or "--check" turns the read-back
// check on.
#include "app/scan_arguments.h"

#include <QtTest>

#include <vector>

class TestScanArguments : public QObject {
    Q_OBJECT
private slots:
    // Every row is a complete argument list with the program name first, and flag is the expected
    // bool written as 0 or 1.
    void check_only_for_the_exact_option_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("flag");
        QTest::newRow("no arguments") << QStringList{"harvell"} << 0;
        QTest::newRow("only -check") << QStringList{"harvell", "-check"} << 1;
        QTest::newRow("among others") << QStringList{"harvell", "a.ngp", "-check", "-x"} << 1;
        QTest::newRow("last") << QStringList{"harvell", "a.ngp", "-check"} << 1;
        QTest::newRow("twice") << QStringList{"harvell", "-check", "-check"} << 1;
        // The scan has no knowledge of which Qt options take a value, so "-check" counts here even
        // though Qt would read it as the style's name.
        QTest::newRow("after a Qt option taking a value")
            << QStringList{"harvell", "-style", "-check"} << 1;
        QTest::newRow("upper case") << QStringList{"harvell", "-CHECK"} << 0;
        QTest::newRow("mixed case") << QStringList{"harvell", "-Check"} << 0;
        QTest::newRow("two dashes") << QStringList{"harvell", "--check"} << 1;
        QTest::newRow("three dashes") << QStringList{"harvell", "---check"} << 0;
        QTest::newRow("with a value") << QStringList{"harvell", "-check=1"} << 0;
        QTest::newRow("more letters") << QStringList{"harvell", "-checks"} << 0;
        QTest::newRow("trailing blank") << QStringList{"harvell", "-check "} << 0;
        QTest::newRow("no dash") << QStringList{"harvell", "check"} << 0;
        // Element 0 is skipped whatever it holds, so a lone "-check" there gives 0.
        QTest::newRow("program name is not an option") << QStringList{"-check"} << 0;
        // With no strings at all, argv is just the terminating null, so element 0 itself can be
        // null and must be handled before anything moves past it.
        QTest::newRow("empty vector") << QStringList{} << 0;
    }

    void check_only_for_the_exact_option()
    {
        QFETCH(QStringList, args);
        QFETCH(int, flag);
        // Owns the characters that argv points into, so it has to stay alive and unchanged until
        // the call returns.
        std::vector<QByteArray> bytes;
        for (const QString& arg : args)
            bytes.push_back(arg.toLocal8Bit());
        // Built through a non-const reference, since data() yields the writable char* that argv
        // needs only on a non-const QByteArray.
        std::vector<char*> argv;
        for (QByteArray& arg : bytes)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        // argc is not consulted: the null ends the walk
        QCOMPARE(int(harvell::scan_arguments(0, argv.data())), flag);
    }
};

QTEST_APPLESS_MAIN(TestScanArguments)
#include "test_scan_arguments.moc"
