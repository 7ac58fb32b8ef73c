#include "cart/catalogue.h"
#include "cart/identify.h"

#include <QSet>
#include <QtTest>

#include <cstring>

using namespace harvell;

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void id_rows_at_their_places_data();
    void id_rows_at_their_places();
    void id_rows_are_well_formed();
    void size_by_crc_takes_the_first_row_data();
    void size_by_crc_takes_the_first_row();
    void known_dumps_data();
    void known_dumps();
    void every_catalogue_image_is_a_known_dump();
};

void TestCatalogue::id_rows_at_their_places_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<uint>("game_id");
    QTest::addColumn<uint>("size");
    QTest::addColumn<uint>("image_crc");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("name_jp");
    const int last = int(catalogue_by_id_count) - 1;
    QTest::newRow("first") << 0 << 7u << 0x100000u << 0x4781AE84u
                           << "Pocket Sports Series - Baseball Stars (Euro, Jpn)"
                           << QString::fromUtf8("ポケットスポーツシリーズ ベースボール スターズ");
    QTest::newRow("second") << 1 << 37u << 0x100000u << 0xFFA7E88Du
                            << "Pocket Sport Series - Baseball Stars Color (World)"
                            << QString::fromUtf8(
                                   "ポケットスポーツシリーズ ベースボール スターズ カラー");
    QTest::newRow("8th") << 7 << 100u << 0x200000u << 0x4FDA5D8Au << "Cool Cool Jam (Jpn)"
                         << QString::fromUtf8("クルクル ジャム");
    QTest::newRow("12th") << 11 << 103u << 0x80000u << 0xADD4FDFFu << "Delta Warp (Jpn)"
                          << QString::fromUtf8("デルタワープ");
    QTest::newRow("34th")
        << 33 << 100u << 0x200000u << 0x12AFACB0u
        << "Bakumatsu Rouman Tokubetsu Hen - Gekka no Kenshi - Tsuki ni Saku Hana, Chiri Yuku "
           "Hana (Jpn)"
        << QString::fromUtf8("幕末浪漫特別編 月華の剣士 月に咲く華、散りゆく花");
    QTest::newRow("39th") << 38 << 97u << 0x400000u << 0xAC549144u
                          << "Metal Slug - 2nd Mission (World)"
                          << QString::fromUtf8("メタルスラッグ セカンドミッション");
    QTest::newRow("last") << last << 117u << 0x200000u << 0xC6E620C3u
                          << "Super Real Mahjong - Premium Collection (Jpn)"
                          << QString::fromUtf8("スーパーリアル麻雀 プレミアムコレクション");
}

void TestCatalogue::id_rows_at_their_places()
{
    QFETCH(int, row);
    QFETCH(uint, game_id);
    QFETCH(uint, size);
    QFETCH(uint, image_crc);
    QFETCH(QString, name);
    QFETCH(QString, name_jp);
    const GameRecord& record = catalogue_by_id[row];
    QCOMPARE(record.game_id, game_id);
    QCOMPARE(record.size, size);
    QCOMPARE(record.image_crc, image_crc);
    QCOMPARE(QString::fromUtf8(record.name), name);
    QCOMPARE(QString::fromUtf8(record.name_jp), name_jp);
}

void TestCatalogue::id_rows_are_well_formed()
{
    QVERIFY(catalogue_by_id_count >= 83);
    const QSet<std::uint32_t> sizes{0x80000u, 0x100000u, 0x200000u, 0x400000u};
    QSet<std::uint32_t> image_crcs;
    for (std::size_t i = 0; i < catalogue_by_id_count; ++i) {
        const GameRecord& record = catalogue_by_id[i];
        const QByteArray where = QByteArray::number(int(i)) + ": " + record.name;
        QVERIFY2(record.game_id >= 1 && record.game_id <= 0xFFFF, where);
        QVERIFY2(sizes.contains(record.size), where);
        QVERIFY2(!image_crcs.contains(record.image_crc), where);
        image_crcs.insert(record.image_crc);
        QVERIFY2(std::strlen(record.name) > 0, where);
        // Valid UTF-8: a round trip gives the same bytes back.
        QCOMPARE(QString::fromUtf8(record.name_jp).toUtf8(), QByteArray(record.name_jp));
    }
}

void TestCatalogue::size_by_crc_takes_the_first_row_data()
{
    QTest::addColumn<uint>("head_crc");
    QTest::addColumn<int>("size");
    QTest::newRow("first row") << 0x9D8F5B73u << 32768;
    QTest::newRow("Delta Warp: not the later bad dump's size") << 0x00CA5DE5u << 524288;
    QTest::newRow("BIOS") << 0xCB51C1AFu << 65536;
    QTest::newRow("Pac-Man") << 0x32C890B5u << 524288;
    QTest::newRow("last row") << 0x2A3D6571u << 2097152;
    QTest::newRow("unknown") << 0x12345678u << 0;
    QTest::newRow("zero") << 0u << 0;
    QTest::newRow("a whole-image CRC is no key") << 0xADD4FDFFu << 0;
}

void TestCatalogue::size_by_crc_takes_the_first_row()
{
    QFETCH(uint, head_crc);
    QFETCH(int, size);
    QCOMPARE(size_by_crc(head_crc), size);
}

void TestCatalogue::known_dumps_data()
{
    QTest::addColumn<uint>("image_crc");
    QTest::addColumn<bool>("known");
    QTest::addColumn<uint>("size");
    QTest::addColumn<QString>("name");
    QTest::newRow("game row") << 0x4781AE84u << true << 0x100000u
                              << "Pocket Sports Series - Baseball Stars (Euro, Jpn)";
    QTest::newRow("in both tables: the game row's name")
        << 0xADD4FDFFu << true << 0x80000u << "Delta Warp (Jpn)";
    QTest::newRow("image row only") << 0x6232DF8Du << true << 65536u << "Neo Geo Pocket BIOS (J)";
    QTest::newRow("image row only, second BIOS")
        << 0x6EEB6F40u << true << 65536u << "Neo Geo Pocket Color BIOS (JE)";
    QTest::newRow("bad dump is not a known good dump") << 0x70340F30u << false << 0u << "";
    QTest::newRow("homebrew") << 0x9d882da7u << false << 0u << "";
    QTest::newRow("a head CRC is no key") << 0x9D8F5B73u << false << 0u << "";
}

void TestCatalogue::known_dumps()
{
    QFETCH(uint, image_crc);
    QFETCH(bool, known);
    QFETCH(uint, size);
    QFETCH(QString, name);
    const KnownDump* dump = find_known_dump(image_crc);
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
        if (QByteArray(image.name).contains("[b"))
            continue;
        const KnownDump* dump = find_known_dump(image.image_crc);
        QVERIFY2(dump, image.name);
        QCOMPARE(dump->size, image.size);
    }
}

QTEST_APPLESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
