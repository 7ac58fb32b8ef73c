// The known-dump report that Dump and identify give: images whose CRC-32 is forced to rows of
// No-Intro's data and of the MAME software list, whole or in a prefix, checked line by line.
#include "cart/crc32.h"
#include "cart/known_dump_check.h"
#include "cart_images.h"
#include "jobs/clean_dump.h"
#include "jobs/text/known_dump_text.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int kib = 1024;
constexpr int mib = 0x100000;
const QString played_hint = QStringLiteral(
    "A cartridge that has been played keeps its saves in its flash, so its dump can differ from "
    "the known one.");

// An image of `size` bytes whose first `prefix` bytes have the CRC-32 `crc` (0: left as made).
QByteArray image_with(int size, int game_id, int system_code, int prefix, std::uint32_t crc)
{
    QByteArray image = make_image(size, game_id, system_code, "TEST");
    if (crc != 0)
        force_crc(image, prefix, prefix - 16, crc);
    return image;
}

QStringList report(const QByteArray& image)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(image.constData());
    const auto size = std::uint32_t(image.size());
    return known_dump_lines(check_image(data, size), size);
}

}  // namespace

class KnownDumpLinesTest : public QObject {
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
    void hashes_of_the_whole_image();
    void clean_verdict_of_a_played_cartridge();
};

void KnownDumpLinesTest::verdicts_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QStringList>("verdicts");  // the lines after the hash line

    QTest::newRow("whole image, both databases, each with its own name")
        << image_with(2 * mib, 1, 0x00, 2 * mib, 0xDCEB7E11)
        << QStringList{"No-Intro 2026.08.01: matches King of Fighters R-1 - Pocket Fighting "
                       "Series (Japan, Europe) (En,Ja)",
                       "MAME software list: matches Pocket Fighting Series - King of Fighters R-1 "
                       "(Euro, Jpn)"};
    // A flash cartridge's whole chip, holding a 512 KiB game and then other data.
    QTest::newRow("prefix: a whole-chip dump of a 512 KiB game")
        << image_with(4 * mib, 9, 0x00, 512 * kib, 0x4B1EED05)
        << QStringList{"No-Intro 2026.08.01: matches Pocket Tennis - Pocket Sports Series (Japan, "
                       "Europe) (En,Ja) in the first 512 KiB of this 4096 KiB image",
                       "MAME software list: matches Pocket Sports Series - Pocket Tennis (Euro, "
                       "Jpn) in the first 512 KiB of this 4096 KiB image"};
    QTest::newRow("prefix: a 2 MiB game in a 4 MiB dump")
        << image_with(4 * mib, 1, 0x00, 2 * mib, 0xDCEB7E11)
        << QStringList{
               "No-Intro 2026.08.01: matches King of Fighters R-1 - Pocket Fighting "
               "Series (Japan, Europe) (En,Ja) in the first 2048 KiB of this 4096 KiB image",
               "MAME software list: matches Pocket Fighting Series - King of Fighters R-1 "
               "(Euro, Jpn) in the first 2048 KiB of this 4096 KiB image"};
    // MAME lists Delta Warp at 512 KiB, No-Intro at the whole chip's 1 MiB.
    QTest::newRow("MAME's 512 KiB Delta Warp: No-Intro lists it larger")
        << image_with(512 * kib, 103, 0x10, 512 * kib, 0xADD4FDFF)
        << QStringList{"No-Intro 2026.08.01: no entry; for game id 103 it lists Delta Warp "
                       "(Japan) (En,Ja) at 1024 KiB, larger than this 512 KiB image",
                       "MAME software list: matches Delta Warp (Jpn)"};
    QTest::newRow("No-Intro's 1 MiB Delta Warp: MAME's 512 KiB is its prefix")
        <<
        [] {
            QByteArray image = image_with(mib, 103, 0x10, 512 * kib, 0xADD4FDFF);
            force_crc(image, mib, mib - 16, 0x1273B10E);
            return image;
        }()
        << QStringList{"No-Intro 2026.08.01: matches Delta Warp (Japan) (En,Ja)",
                       "MAME software list: matches Delta Warp (Jpn) in the first 512 KiB of this "
                       "1024 KiB image"};
    // The databases disagree: No-Intro's re-dump of Metal Slug 1st Mission.
    QTest::newRow("No-Intro only") << image_with(2 * mib, 33, 0x10, 2 * mib, 0xD29EC1BA)
                                   << QStringList{"No-Intro 2026.08.01: matches Metal Slug - 1st "
                                                  "Mission (World) (En,Ja)",
                                                  "MAME software list: no entry"};
    QTest::newRow("MAME only") << image_with(2 * mib, 33, 0x10, 2 * mib, 0x4FF91807)
                               << QStringList{"No-Intro 2026.08.01: no entry",
                                              "MAME software list: matches Metal Slug - 1st "
                                              "Mission (World)"};
    // Known good dumps of the catalogue that have no game id: found by CRC alone.
    QTest::newRow("catalogue image without a game id")
        << image_with(32 * kib, 0, 0x10, 32 * kib, 0x0D47AA91)
        << QStringList{"No-Intro 2026.08.01: no entry",
                       "MAME software list: matches 3D Engine V2 (PD)"};
    QTest::newRow("no entry, and the hint")
        << image_with(mib, 0, 0x10, mib, 0)
        << QStringList{"No-Intro 2026.08.01: no entry", "MAME software list: no entry",
                       played_hint};
    // Half of Metal Slug 2nd Mission: both databases list it at 4 MiB.
    QTest::newRow("a 2 MiB image of a 4 MiB game: both list it larger")
        << image_with(2 * mib, 97, 0x10, 2 * mib, 0)
        << QStringList{"No-Intro 2026.08.01: no entry; for game id 97 it lists Metal Slug - 2nd "
                       "Mission (World) (En,Ja) at 4096 KiB, larger than this 2048 KiB image",
                       "MAME software list: no entry; for game id 97 it lists Metal Slug - 2nd "
                       "Mission (World) at 4096 KiB, larger than this 2048 KiB image",
                       played_hint};
    // A bad dump of the catalogue is no known good dump, even by its exact CRC. Game id 103 is
    // two games in each database: the line names the id it went by.
    QTest::newRow("known bad dump")
        << image_with(525178, 103, 0x10, 525178, 0x70340F30)
        << QStringList{"No-Intro 2026.08.01: no entry; for game id 103 it lists Delta Warp "
                       "(Japan) (En,Ja) at 1024 KiB, larger than this 525178 bytes image",
                       "MAME software list: no entry; for game id 103 it lists SNK vs. Capcom - "
                       "Card Fighters' Clash - SNK Cardfighter's Version (Euro, USA) at 2048 KiB, "
                       "larger than this 525178 bytes image",
                       played_hint};
    QTest::newRow("no header: no game id, no larger row")
        <<
        [] {
            QByteArray image = image_with(512 * kib, 97, 0x10, 512 * kib, 0);
            image.replace(0, 8, "NOHEADER");
            return image;
        }()
        << QStringList{"No-Intro 2026.08.01: no entry", "MAME software list: no entry",
                       played_hint};
}

void KnownDumpLinesTest::verdicts()
{
    QFETCH(QByteArray, image);
    QFETCH(QStringList, verdicts);
    const QStringList lines = report(image);
    QVERIFY2(lines.value(0).startsWith("CRC-32 "), qPrintable(lines.value(0)));
    QCOMPARE(lines.mid(1), verdicts);
}

// The hash line against independent CRC-32 and SHA-1 implementations (zlib's CRC by its
// check value, Qt's SHA-1).
void KnownDumpLinesTest::hashes_of_the_whole_image()
{
    QCOMPARE(report("123456789").value(0).left(15), QStringLiteral("CRC-32 CBF43926"));
    const QByteArray image = image_with(4 * mib, 9, 0x00, 512 * kib, 0x4B1EED05);
    const QString sha1
        = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha1).toHex());
    const QString crc = QStringLiteral("%1").arg(
        crc32(image.size(), reinterpret_cast<const std::uint8_t*>(image.constData())), 8, 16,
        QLatin1Char('0'));
    QCOMPARE(report(image).value(0),
             QStringLiteral("CRC-32 %1, SHA-1 %2.").arg(crc.toUpper(), sha1));
}

QTEST_GUILESS_MAIN(KnownDumpLinesTest)
#include "test_known_dump_lines.moc"

// A played cartridge: its dump is no database's row, but the same image with its save blocks
// erased is. The image is made here and its clean CRC-32 put in a database of the test's own.
void KnownDumpLinesTest::clean_verdict_of_a_played_cartridge()
{
    const std::uint32_t size = 2 * mib;
    QByteArray image = make_image(int(size), 0, 0x10, "PLAYED");
    const std::vector<FlashSector> saves = {{0x1F0000, 0x8000}, {0x1F8000, 0x2000}};
    std::fill_n(image.data() + 0x1F0000, 0x8000, char(0xFF));  // as the factory left it
    std::fill_n(image.data() + 0x1F8000, 0x2000, char(0xFF));
    const QByteArray factory_image = image;
    const auto* factory = reinterpret_cast<const std::uint8_t*>(factory_image.constData());
    const KnownDump row{crc32_continue(0, factory, size), size, "Played Game (World)", no_game_id};
    const std::vector<DumpDatabase> databases
        = {{"Test list", "1", &row, 1}, {"Other list", "", &row, 0}};
    image[0x1F0010] = 0x42;  // a save the game wrote
    image[0x1F8000] = 0x00;
    const auto* played = reinterpret_cast<const std::uint8_t*>(image.constData());

    const ImageCheck raw = check_image(played, size, databases);
    QVERIFY(!raw.any_match());
    const CleanDump clean = clean_dump(played, size, saves);
    QVERIFY(clean.held_saves);
    QVERIFY(std::equal(clean.image.begin(), clean.image.end(), factory));
    QCOMPARE(clean.saves.size(), saves.size());
    QCOMPARE(clean.saves[0].address, console_address(0x1F0000));
    QVERIFY(
        std::equal(clean.saves[0].bytes.begin(), clean.saves[0].bytes.end(), played + 0x1F0000));
    QCOMPARE(std::uint8_t(clean.saves[1].bytes.front()), std::uint8_t(0x00));

    const ImageCheck cleaned = check_image(clean.image.data(), size, databases);
    const QStringList lines = known_dump_lines(raw, size, &cleaned);
    QCOMPARE(lines.mid(1),
             (QStringList{"Test list 1: matches Played Game (World) once its save blocks are taken "
                          "as erased: this cartridge holds saves",
                          "Other list: no entry"}));

    // A save block beyond the dump is left as it is, and a dump whose save blocks are erased
    // holds no saves.
    const CleanDump shorter = clean_dump(factory, 0x1F8000, saves);
    QCOMPARE(shorter.saves.size(), std::size_t(1));
    QVERIFY(!shorter.held_saves);
}
