/*
 * Checks how identify_cart() reads the first 1024 bytes of a cartridge image: the licence text
 * that it accepts, the header fields, and the search in the catalogue by game id first and by the
 * CRC-32 of the head after that. make_head() builds heads with chosen fields, and with_head_crc()
 * then changes the last four bytes to force a CRC, which must be the last step because any later
 * change to the head would alter it. One test walks the whole id table, others cover heads that
 * must be refused and real homebrew images from the fixtures.
 */
#include "cart/catalogue.h"
#include "cart/crc32.h"
#include "cart/identify.h"
#include "rom_fixtures.h"

#include <QSet>
#include <QtTest>

using harvell::cart_head_size;
using harvell::CartInfo;
using harvell::identify_cart;

namespace {

// The leading space belongs to the text: the rejected rows include the same words without it.
const QByteArray licensed_text(" LICENSED BY SNK CORPORATION");
const QByteArray copyright_text("COPYRIGHT BY SNK CORPORATION");

// A 1024-byte head with the given licence text, game id, system code and 12 title bytes;
// every other byte is a filler that no test depends on.
QByteArray make_head(const QByteArray& licence, int game_id, int system_code,
                     const QByteArray& title)
{
    QByteArray head(cart_head_size, '\x5A');
    head.replace(0, licence.size(), licence);
    // The id is stored low byte first: 0x1234 puts 0x34 at 0x20 and 0x12 at 0x21.
    head[0x20] = char(game_id & 0xFF);
    head[0x21] = char(game_id >> 8);
    head[0x22] = 0;
    head[0x23] = char(system_code);
    // The title is padded with zeros, or cut, to exactly 12 bytes, so replacing 12 bytes never
    // changes the length of the head.
    head.replace(0x24, 12, title.leftJustified(12, '\0', true));
    return head;
}

std::uint32_t head_crc(const QByteArray& head)
{
    return harvell::crc32(head.size(), bytes_of(head));
}

// Sets the last four bytes of `head` so that its CRC-32 becomes `target`. For messages of one
// length the CRC is affine in the message bits, so this is a 32x32 linear system over GF(2).
QByteArray with_head_crc(QByteArray head, std::uint32_t target)
{
    // The last four bytes are cleared first, so the result does not depend on what they held and
    // the solution can simply be written over them.
    const int tail = head.size() - 4;
    head.replace(tail, 4, QByteArray(4, '\0'));
    // The CRC with the four bytes at zero. Combining it by XOR with the CRC of a probe cancels the
    // constant part and leaves the effect of the changed bits alone.
    const std::uint32_t base = head_crc(head);

    // basis[lead] holds a CRC change whose highest set bit is lead, and combination[lead] the tail
    // bits that cause it. The two must be updated together, or the solution names the wrong bits.
    std::uint32_t basis[32] = {};
    std::uint32_t combination[32] = {};
    for (int bit = 0; bit < 32; ++bit) {
        QByteArray probe = head;
        // Sets a single tail bit: bit 10 is in byte 10 / 8 = 1, with the value 1 << 2 = 4.
        probe[tail + bit / 8] = char(1 << (bit % 8));
        std::uint32_t vector = head_crc(probe) ^ base;
        std::uint32_t mix = 1u << bit;
        for (int lead = 31; lead >= 0 && vector; --lead) {
            if (!(vector >> lead & 1u))
                continue;
            // The first vector with this leading bit takes the slot; a later one is reduced by it
            // and goes on to a lower bit. The CRC-32 maps the last four bytes one to one, so the
            // 32 vectors are independent and fill all 32 slots.
            if (!basis[lead]) {
                basis[lead] = vector;
                combination[lead] = mix;
                break;
            }
            vector ^= basis[lead];
            mix ^= combination[lead];
        }
    }

    std::uint32_t wanted = target ^ base;
    std::uint32_t solution = 0;
    // Works from the top bit down. basis[lead] has no bits above lead, so clearing one bit never
    // sets a higher one again, and wanted ends at zero.
    for (int lead = 31; lead >= 0; --lead) {
        if (wanted >> lead & 1u) {
            wanted ^= basis[lead];
            solution ^= combination[lead];
        }
    }
    // Puts the bits back where the probes had them: bit 10 of the solution becomes bit 2 of the
    // second tail byte.
    for (int i = 0; i < 4; ++i)
        head[tail + i] = char(solution >> (8 * i));
    return head;
}

}  // namespace

class TestIdentify : public QObject {
    Q_OBJECT
private slots:
    void forged_heads_have_the_wanted_crc();
    void synthetic_heads_data();
    void synthetic_heads();
    void every_game_id_finds_its_first_row();
    void rejected_head_leaves_info_untouched_data();
    void rejected_head_leaves_info_untouched();
    void fixture_images_data();
    void fixture_images();
};

void TestIdentify::forged_heads_have_the_wanted_crc()
{
    // Tests the helper itself, since the rows that look a head up by its CRC mean nothing if the
    // forging is wrong. The first three targets are the ones used there; the last two are the ends
    // of the range.
    for (std::uint32_t target : {0x32C890B5u, 0x00CA5DE5u, 0xCB51C1AFu, 0u, 0xFFFFFFFFu}) {
        const QByteArray head = with_head_crc(make_head(licensed_text, 0x1234, 0x10, "X"), target);
        QCOMPARE(head_crc(head), target);
    }
}

void TestIdentify::synthetic_heads_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("game_id");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("system_code");
    QTest::addColumn<QString>("header_title");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");

    const QString baseball_jp = QString::fromUtf8("ポケットスポーツシリーズ ベースボール スターズ");
    QTest::newRow("licensed text, id 7")
        << make_head(licensed_text, 7, 0x00, "BASEBALL") << 1 << 7 << 1048576 << 0x00 << "BASEBALL"
        << baseball_jp << "Pocket Sports Series - Baseball Stars (Euro, Jpn)";
    QTest::newRow("copyright text, id 7")
        << make_head(copyright_text, 7, 0x00, "BASEBALL") << 1 << 7 << 1048576 << 0x00 << "BASEBALL"
        << baseball_jp << "Pocket Sports Series - Baseball Stars (Euro, Jpn)";
    QTest::newRow("id 100: first of two rows")
        << make_head(licensed_text, 100, 0x10, "COOLCOOLJAM") << 1 << 100 << 2097152 << 0x10
        << "COOLCOOLJAM" << QString::fromUtf8("クルクル ジャム") << "Cool Cool Jam (Jpn)";
    QTest::newRow("id 117: first of two rows, not the last row")
        << make_head(licensed_text, 117, 0x10, "") << 1 << 117 << 1048576 << 0x10 << ""
        << QString::fromUtf8("クールボーダーズ ポケット") << "Cool Boarders Pocket (Euro, Jpn)";
    // 153 is 0x99, with the top bit set. Read as a signed char the byte would be negative, so the
    // row fails if the id is put together without going through unsigned bytes.
    QTest::newRow("id 153: high id from the low byte")
        << make_head(licensed_text, 153, 0x10, "EVOLUTION") << 1 << 153 << 2097152 << 0x10
        << "EVOLUTION"
        << "Evolution - Eternal Dungeons (Euro)"
        << "Evolution - Eternal Dungeons (Euro)";
    QTest::newRow("id without a Japanese name: English name as title")
        << make_head(licensed_text, 49, 0x10, "BUSTAMOVE") << 1 << 49 << 1048576 << 0x10
        << "BUSTAMOVE"
        << "Bust-A-Move Pocket (USA)"
        << "Bust-A-Move Pocket (USA)";
    // Only the eight characters of " LICENSE" have to match; the 0xFF bytes after them do not
    // matter. The id is in no row, so size stays 0 and the header title serves as title and
    // description.
    QTest::newRow("prefix only, then anything")
        << make_head(" LICENSE\xFF\xFF\xFF", 0x1234, 0x10, "ABC") << 0 << 0x1234 << 0 << 0x10
        << "ABC"
        << "ABC"
        << "ABC";
    QTest::newRow("copyright prefix only")
        << make_head("COPYRIGH", 0x1234, 0x01, "ABC") << 0 << 0x1234 << 0 << 0x01 << "ABC"
        << "ABC"
        << "ABC";
    // The title fills its field up to 0x2F with no zero to end it. The next byte is the filler
    // 0x5A, the letter Z, so reading one byte too far would give "SAMPLESCROLLZ".
    QTest::newRow("12-character title, no terminator")
        << make_head(licensed_text, 0x1234, 0x10, "SAMPLESCROLL") << 0 << 0x1234 << 0 << 0x10
        << "SAMPLESCROLL"
        << "SAMPLESCROLL"
        << "SAMPLESCROLL";
    QTest::newRow("3-character title")
        << make_head(licensed_text, 0x1234, 0x10, "ABC") << 0 << 0x1234 << 0 << 0x10 << "ABC"
        << "ABC"
        << "ABC";
    // The explicit length of 5 keeps the zero and the letters behind it; from the plain literal,
    // QByteArray would stop at the zero and the row would test nothing new.
    QTest::newRow("title stops at the first zero")
        << make_head(licensed_text, 0x1234, 0x10, QByteArray("AB\0CD", 5)) << 0 << 0x1234 << 0
        << 0x10 << "AB"
        << "AB"
        << "AB";
    QTest::newRow("empty title") << make_head(licensed_text, 0x1234, 0x10, "") << 0 << 0x1234 << 0
                                 << 0x10 << ""
                                 << ""
                                 << "";
    // The code must come out as 255 and not as -1, so this byte too has to be read as unsigned.
    QTest::newRow("system code 0xFF")
        << make_head(licensed_text, 0x1234, 0xFF, "MONO") << 0 << 0x1234 << 0 << 0xFF << "MONO"
        << "MONO"
        << "MONO";
    QTest::newRow("id 65535") << make_head(licensed_text, 0xFFFF, 0x10, "ABC") << 0 << 0xFFFF << 0
                              << 0x10 << "ABC"
                              << "ABC"
                              << "ABC";

    // No catalogue row has the id 0x1234, so the rows built on this head depend on the CRC alone.
    const QByteArray unknown_id = make_head(licensed_text, 0x1234, 0x10, "HOMEBREW");
    // A match by CRC takes size, title and description from its row, while game_id and the header
    // title remain those of the head.
    QTest::newRow("unknown id, head CRC of Pac-Man")
        << with_head_crc(unknown_id, 0x32C890B5u) << 1 << 0x1234 << 524288 << 0x10 << "HOMEBREW"
        << "Pac-Man (W) [!]"
        << "Pac-Man (W) [!]";
    QTest::newRow("unknown id, shared head CRC: first row")
        << with_head_crc(unknown_id, 0x00CA5DE5u) << 1 << 0x1234 << 524288 << 0x10 << "HOMEBREW"
        << "Delta Warp (J) [!]"
        << "Delta Warp (J) [!]";
    QTest::newRow("unknown id, BIOS head CRC")
        << with_head_crc(unknown_id, 0xCB51C1AFu) << 1 << 0x1234 << 65536 << 0x10 << "HOMEBREW"
        << "Neo Geo Pocket BIOS (J)"
        << "Neo Geo Pocket BIOS (J)";
    QTest::newRow("unknown id, unknown head CRC")
        << with_head_crc(unknown_id, 0x12345678u) << 0 << 0x1234 << 0 << 0x10 << "HOMEBREW"
        << "HOMEBREW"
        << "HOMEBREW";
    // The id and the CRC lead to different games here. Delta Warp is expected, so the CRC counts
    // only when the id finds nothing.
    QTest::newRow("known id wins over a known head CRC")
        << with_head_crc(make_head(licensed_text, 103, 0x10, "DELTAWARP"), 0x32C890B5u) << 1 << 103
        << 524288 << 0x10 << "DELTAWARP" << QString::fromUtf8("デルタワープ") << "Delta Warp (Jpn)";
}

void TestIdentify::synthetic_heads()
{
    QFETCH(QByteArray, head);
    QFETCH(int, found);
    QFETCH(int, game_id);
    QFETCH(int, size);
    QFETCH(int, system_code);
    QFETCH(QString, header_title);
    QFETCH(QString, title);
    QFETCH(QString, description);
    // identify_cart() gets a pointer and no length, so a head of the wrong size has to be caught
    // before the call.
    QCOMPARE(head.size(), cart_head_size);

    CartInfo info;
    QVERIFY(identify_cart(bytes_of(head), info));
    QCOMPARE(int(info.found), found);
    QCOMPARE(info.game_id, game_id);
    QCOMPARE(int(info.size), size);
    QCOMPARE(info.system_code, system_code);
    QCOMPARE(info.header_title, header_title);
    QCOMPARE(info.title, title);
    QCOMPARE(info.description, description);
}

// Over the whole table: each game id names the cartridge after the first row that holds it.
void TestIdentify::every_game_id_finds_its_first_row()
{
    // The ids already met. A row whose id is in the set is not the first one, so it is counted and
    // skipped; its name could differ from the one that identify_cart() gives.
    QSet<std::uint32_t> seen;
    int shared = 0;
    for (std::size_t i = 0; i < harvell::catalogue_by_id_count; ++i) {
        const harvell::GameRecord& row = harvell::catalogue_by_id[i];
        if (seen.contains(row.game_id)) {
            ++shared;
            continue;
        }
        seen.insert(row.game_id);
        QByteArray head = make_head(licensed_text, int(row.game_id), 0x10, "ANY");
        CartInfo info;
        QVERIFY(identify_cart(bytes_of(head), info));
        // The row's name is the failure message, to show which entry of the table went wrong.
        QVERIFY2(info.found, row.name);
        QCOMPARE(info.game_id, int(row.game_id));
        QCOMPARE(info.description, QString::fromUtf8(row.name));
        QCOMPARE(info.size, row.size);
    }
    // If no id occurred twice, the loop would pass without ever testing which row wins.
    QVERIFY2(shared > 0, "no two rows share a game id: the first-row rule goes untested");
}

void TestIdentify::rejected_head_leaves_info_untouched_data()
{
    QTest::addColumn<QByteArray>("head");
    // Each head here breaks the prefix in one way. Most carry id 7, which the catalogue knows, so
    // the refusal must come from the licence text and not from a failed search.
    QTest::newRow("all 0xFF") << QByteArray(cart_head_size, '\xFF');
    QTest::newRow("all zero") << QByteArray(cart_head_size, '\0');
    QTest::newRow("lower-case licence") << make_head(" license", 7, 0x10, "ABC");
    QTest::newRow("lower-case copyright") << make_head("copyrigh", 7, 0x10, "ABC");
    QTest::newRow("licence one byte late") << make_head("  LICENSE", 7, 0x10, "ABC");
    QTest::newRow("licence without the space") << make_head("LICENSED BY SNK", 7, 0x10, "ABC");
    QTest::newRow("last prefix byte wrong") << make_head("COPYRIGX", 7, 0x10, "ABC");
}

void TestIdentify::rejected_head_leaves_info_untouched()
{
    QFETCH(QByteArray, head);
    // Starts from the defaults, so after a refusal zeros and null strings show that nothing was
    // written. isNull() is stricter than isEmpty(): it would also notice a string set to an empty
    // but non-null value.
    CartInfo info;
    QVERIFY(!identify_cart(bytes_of(head), info));
    QVERIFY(!info.found);
    QCOMPARE(info.game_id, 0);
    QCOMPARE(info.size, 0u);
    QCOMPARE(info.system_code, 0);
    QVERIFY(info.header_title.isNull());
    QVERIFY(info.title.isNull());
    QVERIFY(info.description.isNull());
}

void TestIdentify::fixture_images_data()
{
    QTest::addColumn<QString>("file_name");
    QTest::addColumn<int>("game_id");
    QTest::addColumn<QString>("header_title");
    // The spaces at the end are part of the expected title: only a zero byte ends it, and padding
    // with spaces is kept.
    QTest::newRow("asteroids") << "asteroids_neo.ngp" << 0x42 << "ASTEROIDS   ";
    QTest::newRow("cpu calib") << "ngpcraft_cpu_calib_v6.ngc" << 0 << "FRAMEWORK   ";
    QTest::newRow("sample scroll") << "sample_scroll_cc900.ngp" << 0 << "SAMPLESCROLL";
    QTest::newRow("pdroms") << "pdroms401.ngp" << 0 << "PDROMS_4.0.1";
}

// Homebrew: a colour cartridge that no catalogue row knows, named by its header title.
void TestIdentify::fixture_images()
{
    QFETCH(QString, file_name);
    QFETCH(int, game_id);
    QFETCH(QString, header_title);
    const QByteArray image = read_rom_fixture(file_name);
    // The images are whole files, of which only the head is read; one that is missing or cut short
    // must fail here, before its bytes are used.
    QVERIFY(image.size() >= cart_head_size);

    CartInfo info;
    QVERIFY(identify_cart(bytes_of(image), info));
    QVERIFY(!info.found);
    QCOMPARE(info.game_id, game_id);
    QCOMPARE(info.system_code, 0x10);
    QCOMPARE(info.size, 0u);
    QCOMPARE(info.header_title, header_title);
    QCOMPARE(info.title, header_title);
    QCOMPARE(info.description, header_title);
}

// Runs without an application object, which is enough because nothing here needs an event loop or
// a window.
QTEST_APPLESS_MAIN(TestIdentify)
#include "test_identify.moc"
