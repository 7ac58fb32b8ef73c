// Bytes a cartridge or a file chose, shown as data: no byte of them may end a line or reach a
// terminal as a control code, and the escape that stands for a byte is never ambiguous.
#include "cart/identify.h"
#include "cart/visible_text.h"

#include <QtTest>

#include <array>
#include <cstring>

using namespace harvell;

// Runs visible_bytes, visible_text and identify_cart on input that holds control codes and
// compares the exact text that comes back. The two _data slots fill tables that Qt Test feeds row
// by row to the slot of the same name, where QFETCH picks the values by column name. visible_bytes
// takes raw bytes and doubles a backslash, while visible_text takes decoded Unicode and leaves it
// single. The last slot checks that texts read out of a header arrive escaped too.
class VisibleTextTest : public QObject {
    Q_OBJECT
private slots:
    void bytes_data();
    void bytes();
    void text_data();
    void text();
    void header_texts_escaped();
};

void VisibleTextTest::bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("printable ASCII") << QByteArray("ASTEROIDS ~!") << "ASTEROIDS ~!";
    QTest::newRow("a forged result line") << QByteArray("\n>Success!\n") << "\\x0A>Success!\\x0A";
    QTest::newRow("terminal codes") << QByteArray("\x1B[2J\x07") << "\\x1B[2J\\x07";
    QTest::newRow("carriage return, DEL") << QByteArray("A\rB\x7F") << "A\\x0DB\\x7F";
    // The literal is split because a hex escape swallows the hex digits after it: \x9B1 would be
    // one value too large for a char. The UTF-8 sequence is not decoded, so its three bytes give
    // three escapes.
    QTest::newRow("8-bit CSI and UTF-8 bytes") << QByteArray("\x9B"
                                                             "1m\xE5\xB0\x86")
                                               << "\\x9B1m\\xE5\\xB0\\x86";
    // The input is five characters: A, backslash, x, 4, 1. Doubling the backslash keeps them apart
    // from an escape that stands for the byte 0x41.
    QTest::newRow("a backslash is no escape") << QByteArray("A\\x41") << "A\\\\x41";
    QTest::newRow("empty") << QByteArray() << "";
}

void VisibleTextTest::bytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(visible_bytes(bytes), shown);
}

void VisibleTextTest::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a Japanese folder")
        << QString::fromUtf8("/home/me/ゲーム") << QString::fromUtf8("/home/me/ゲーム");
    QTest::newRow("a Windows path keeps its backslashes") << "C:\\roms\\a.ngp"
                                                          << "C:\\roms\\a.ngp";
    QTest::newRow("newline and ESC") << "a\nb\x1B"
                                     << "a\\x0Ab\\x1B";
    QTest::newRow("C1 control") << QString(QChar(0x9B)) + "2J"
                                << "\\x9B2J";
    QTest::newRow("line and paragraph separators")
        << QString(QChar(0x2028)) + QChar(0x2029) << "\\u2028\\u2029";
    QTest::newRow("right-to-left override") << QString(QChar(0x202E)) + "pgn.exe"
                                            << "\\u202Epgn.exe";
}

void VisibleTextTest::text()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(visible_text(text), shown);
}

// identify_cart keeps the header's texts as data; the game is still found by its id.
void VisibleTextTest::header_texts_escaped()
{
    std::array<std::uint8_t, cart_head_size> head{};
    // The 28 bytes end inside CORPORATION: 16 up to SNK, 5 for the colour code and 7 for "
    // CORPOR", just as the licence text is expected below.
    std::memcpy(head.data(), " LICENSED BY SNK\x1B[31m CORPORATION", 28);
    head[0x20] = 0x42;
    head[0x22] = 0x03;
    head[0x23] = 0x10;
    std::memcpy(head.data() + 0x24, "\n>Success!\n\x07", 12);
    CartInfo info;
    QVERIFY(identify_cart(head.data(), info));
    QCOMPARE(info.header_title, QStringLiteral("\\x0A>Success!\\x0A\\x07"));
    QCOMPARE(info.title, info.header_title);
    QCOMPARE(info.licence, QStringLiteral(" LICENSED BY SNK\\x1B[31m CORPOR"));
    QCOMPARE(info.version, 3);
}

QTEST_APPLESS_MAIN(VisibleTextTest)
#include "test_visible_text.moc"
