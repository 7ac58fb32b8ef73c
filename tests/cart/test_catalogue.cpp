/*
 * Checks the two catalogue lookups: size_by_crc, which turns the CRC of an image's head into a
 * size, and find_known_dump, which turns the CRC of a whole image into a record. A miss is 0 from
 * the first and null from the second. The two kinds of CRC are not interchangeable, so each lookup
 * is also given a key of the other kind and has to miss. Hand-picked rows pin exact answers, then
 * loops over catalogue_by_crc and catalogue_by_id hold the tables themselves to the same rules.
 */
#include "cart/catalogue.h"
#include "cart/identify.h"

#include <QSet>
#include <QtTest>

using namespace harvell;

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void size_by_crc_takes_the_first_row_data();
    void size_by_crc_takes_the_first_row();
    void every_head_crc_finds_its_first_row();
    void known_dumps_data();
    void known_dumps();
    void every_catalogue_image_is_a_known_dump();
};

void TestCatalogue::size_by_crc_takes_the_first_row_data()
{
    QTest::addColumn<uint>("head_crc");
    QTest::addColumn<int>("size");
    QTest::newRow("first row") << 0x9D8F5B73u << 32768;
    // Two rows share this head CRC with different sizes, so a lookup that took the later one would
    // fail here.
    QTest::newRow("Delta Warp: not the later bad dump's size") << 0x00CA5DE5u << 524288;
    QTest::newRow("BIOS") << 0xCB51C1AFu << 65536;
    QTest::newRow("Pac-Man") << 0x32C890B5u << 524288;
    QTest::newRow("last row") << 0x2A3D6571u << 2097152;
    QTest::newRow("unknown") << 0x12345678u << 0;
    QTest::newRow("zero") << 0u << 0;
    // This is the whole-image CRC of Delta Warp, which known_dumps_data expects to be found by the
    // other lookup.
    QTest::newRow("a whole-image CRC is no key") << 0xADD4FDFFu << 0;
}

void TestCatalogue::size_by_crc_takes_the_first_row()
{
    QFETCH(uint, head_crc);
    QFETCH(int, size);
    QCOMPARE(size_by_crc(head_crc), size);
}

// Over the whole table: each head CRC gives the size of the first row that holds it.
void TestCatalogue::every_head_crc_finds_its_first_row()
{
    QSet<std::uint32_t> seen;
    int shared = 0;
    for (std::size_t i = 0; i < catalogue_by_crc_count; ++i) {
        const ImageRecord& row = catalogue_by_crc[i];
        // A repeated head CRC is only counted, because its own size may differ from the first
        // row's, which is the one the lookup returns.
        if (seen.contains(row.head_crc)) {
            ++shared;
            continue;
        }
        seen.insert(row.head_crc);
        QVERIFY2(size_by_crc(row.head_crc) == int(row.size), row.name);
    }
    // Without a repeated key the loop would pass whichever row the lookup preferred.
    QVERIFY2(shared > 0, "no two rows share a head CRC: the first-row rule goes untested");
}

void TestCatalogue::known_dumps_data()
{
    QTest::addColumn<uint>("image_crc");
    QTest::addColumn<bool>("known");
    QTest::addColumn<uint>("size");
    QTest::addColumn<QString>("name");
    QTest::newRow("game row") << 0x4781AE84u << true << 0x100000u
                              << "Pocket Sports Series - Baseball Stars (Euro, Jpn)";
    // When both tables hold an image, the name has to come from the game row.
    QTest::newRow("in both tables: the game row's name")
        << 0xADD4FDFFu << true << 0x80000u << "Delta Warp (Jpn)";
    QTest::newRow("image row only") << 0x6232DF8Du << true << 65536u << "Neo Geo Pocket BIOS (J)";
    QTest::newRow("image row only, second BIOS")
        << 0x6EEB6F40u << true << 65536u << "Neo Geo Pocket Color BIOS (JE)";
    QTest::newRow("bad dump is not a known good dump") << 0x70340F30u << false << 0u << "";
    QTest::newRow("homebrew") << 0x9d882da7u << false << 0u << "";
    // The same value gives 32768 from size_by_crc, as the head CRC of the first row.
    QTest::newRow("a head CRC is no key") << 0x9D8F5B73u << false << 0u << "";
}

void TestCatalogue::known_dumps()
{
    QFETCH(uint, image_crc);
    QFETCH(bool, known);
    QFETCH(uint, size);
    QFETCH(QString, name);
    const KnownDump* dump = find_known_dump(image_crc);
    // Found or not is settled first, so the size and name columns of unknown rows are never
    // compared.
    QCOMPARE(dump != nullptr, known);
    if (!dump)
        return;
    QCOMPARE(dump->image_crc, image_crc);
    QCOMPARE(dump->size, size);
    QCOMPARE(QString::fromUtf8(dump->name), name);
}

void TestCatalogue::every_catalogue_image_is_a_known_dump()
{
    for (std::size_t i = 0; i < catalogue_by_id_count; ++i) {
        const KnownDump* dump = find_known_dump(catalogue_by_id[i].image_crc);
        QVERIFY2(dump, catalogue_by_id[i].name);
        QCOMPARE(dump->size, catalogue_by_id[i].size);
    }
    for (std::size_t i = 0; i < catalogue_by_crc_count; ++i) {
        const ImageRecord& image = catalogue_by_crc[i];
        // A name containing "[b" marks a bad dump, which find_known_dump is expected not to know.
        if (QByteArray(image.name).contains("[b"))
            continue;
        const KnownDump* dump = find_known_dump(image.image_crc);
        QVERIFY2(dump, image.name);
        QCOMPARE(dump->size, image.size);
    }
}

QTEST_APPLESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
