/*
 * Checks crc32 and crc32_continue in three independent ways: against published or recorded values,
 * against a slow bit-by-bit version, and against each other when the input is cut in two.
 * Generated noise feeds the last two, while the fixture images supply real data, for which both
 * the CRC of the whole and that of the first 1024 bytes are pinned.
 */
#include "cart/crc32.h"
#include "rom_fixtures.h"

#include <QtTest>

using harvell::crc32;
using harvell::crc32_continue;

namespace {

// The definition, bit by bit: the reference for the table-driven code.
std::uint32_t bitwise_crc32(const std::uint8_t* data, std::size_t length)
{
    // Starting from all ones makes leading zero bytes count: a single zero byte gives 0xD202EF8D,
    // not 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        // The byte enters at the low end and the register shifts right, so 0xEDB88320 is the
        // CRC-32 polynomial in its bit-reversed form.
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Each byte comes
// from the top of the state, as the low bits of such a generator repeat after short periods.
QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    return bytes;
}

}  // namespace

class TestCrc32 : public QObject {
    Q_OBJECT
private slots:
    void known_values_data();
    void known_values();
    void no_bytes_give_zero();
    void every_length_and_alignment_matches_the_definition();
    void continues_across_any_split_data();
    void continues_across_any_split();
    void fixture_images_data();
    void fixture_images();
};

void TestCrc32::known_values_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("check value") << QByteArray("123456789") << quint32(0xCBF43926u);
    QTest::newRow("one byte") << QByteArray("a") << quint32(0xE8B7BE43u);
    QTest::newRow("one zero byte") << QByteArray(1, '\0') << quint32(0xD202EF8Du);
    QTest::newRow("1024 x 0xFF") << QByteArray(1024, '\xFF') << quint32(0xB83AFFF4u);
}

void TestCrc32::known_values()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, expected);
    QCOMPARE(crc32(bytes.size(), bytes_of(bytes)), expected);
}

void TestCrc32::no_bytes_give_zero()
{
    const std::uint8_t byte = 0x55;
    QCOMPARE(crc32(0, &byte), 0u);
    // The length is signed, and a negative one counts as empty.
    QCOMPARE(crc32(-1, &byte), 0u);
    QCOMPARE(crc32(0, nullptr), 0u);
}

// Eight bytes a step, the rest one by one: lengths on both sides of each step, from every
// alignment.
void TestCrc32::every_length_and_alignment_matches_the_definition()
{
    // 64 bytes are enough: the furthest read ends at offset 7 plus length 40, which is 47.
    const QByteArray bytes = noise(64);
    // Eight neighbouring offsets reach every address modulo 8, wherever the buffer itself starts.
    for (int offset = 0; offset < 8; ++offset) {
        for (int length = 1; length <= 40; ++length) {
            const auto* data = bytes_of(bytes) + offset;
            QCOMPARE(crc32(length, data), bitwise_crc32(data, std::size_t(length)));
        }
    }
}

void TestCrc32::continues_across_any_split_data()
{
    QTest::addColumn<int>("split");
    for (int split : {0, 1, 7, 8, 9, 1023, 1024, 4095})
        QTest::newRow(qPrintable(QString::number(split))) << split;
}

// A CRC taken on from the CRC of a prefix is the CRC of the whole.
void TestCrc32::continues_across_any_split()
{
    QFETCH(int, split);
    const QByteArray bytes = noise(4096);
    const auto* data = bytes_of(bytes);
    const std::uint32_t whole = crc32(bytes.size(), data);
    // The value passed on is a finished CRC, with its final inversion already done, so callers can
    // chain results without adjusting them.
    QCOMPARE(crc32_continue(crc32(split, data), data + split, std::size_t(bytes.size() - split)),
             whole);
    // Zero is the CRC of no bytes, so continuing from it equals a fresh start.
    QCOMPARE(crc32_continue(0, data, std::size_t(bytes.size())), whole);
    QCOMPARE(crc32_continue(whole, data, 0), whole);
}

void TestCrc32::fixture_images_data()
{
    QTest::addColumn<QString>("file_name");
    QTest::addColumn<quint32>("whole_crc");
    QTest::addColumn<quint32>("head_crc");
    QTest::newRow("asteroids") << "asteroids_neo.ngp" << quint32(0x9d882da7u)
                               << quint32(0x61af5586u);
    QTest::newRow("cpu calib") << "ngpcraft_cpu_calib_v6.ngc" << quint32(0x2e1913d2u)
                               << quint32(0x10686e8au);
    QTest::newRow("sample scroll")
        << "sample_scroll_cc900.ngp" << quint32(0x3ce8f213u) << quint32(0xb123459bu);
    QTest::newRow("pdroms") << "pdroms401.ngp" << quint32(0x8a042f53u) << quint32(0xac16fe8du);
}

void TestCrc32::fixture_images()
{
    QFETCH(QString, file_name);
    QFETCH(quint32, whole_crc);
    QFETCH(quint32, head_crc);
    const QByteArray image = read_rom_fixture(file_name);
    QCOMPARE(crc32(image.size(), bytes_of(image)), whole_crc);
    // Reads 1024 bytes without checking the size, so every fixture listed must be at least that
    // long.
    QCOMPARE(crc32(1024, bytes_of(image)), head_crc);
}

QTEST_APPLESS_MAIN(TestCrc32)
#include "test_crc32.moc"
