// The Info job against the emulated reader: the report line by line, its outcome, and the chips
// left in read mode on every path that probes them. Without a reader: test_jobs_offline.cpp.
#include "cart_images.h"
#include "emulated_reader.h"
#include "job_record.h"
#include "jobs/cartridge_map.h"
#include "jobs/info_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace harvell;
using namespace harvell::test;

namespace {

const QString firmware = QStringLiteral("NGP-EMU 1.0");

QString fixture(const char* name)
{
    return QStringLiteral(HARVELL_ROM_FIXTURES "/") + QLatin1String(name);
}

QStringList device_lines()
{
    return {"--Device information--", "Device: " + firmware, ""};
}

struct Write {
    QString seq, addr, value;  // the command file, the address and the byte of one write
};

// Every write-byte block of the reader's log, in order.
QList<Write> writes_in(const QStringList& log)
{
    QList<Write> writes;
    for (const QString& event : log) {
        if (!event.startsWith(QLatin1String("block "))
            || !event.contains(QLatin1String("code=0208")))
            continue;
        Write write;
        for (const QString& field : event.split(QLatin1Char(' '))) {
            if (field.startsWith(QLatin1String("seq=")))
                write.seq = field.mid(4);
            if (field.startsWith(QLatin1String("addr=")))
                write.addr = field.mid(5);
            if (field.startsWith(QLatin1String("value=")))
                write.value = field.mid(6);
        }
        writes << write;
    }
    return writes;
}

// The reset sequence right after the write at `index`, at either chip's base.
bool reset_after(const QList<Write>& writes, int index)
{
    if (index < 0 || index + 3 >= writes.size())
        return false;
    auto at = [&writes, index](int i, const char* offset, const char* value) {
        const Write& w = writes[index + i];
        return (w.addr.startsWith("00") || w.addr.startsWith("20")) && w.addr.mid(2) == offset
            && w.value == value;
    };
    return at(1, "5555", "AA") && at(2, "2AAA", "55") && at(3, "5555", "F0");
}

// Every ID-mode entry is followed by a reset of that chip.
bool reset_follows_id_mode(const QStringList& log)
{
    const QList<Write> writes = writes_in(log);
    for (int i = 0; i < writes.size(); ++i)
        if (writes[i].addr.endsWith("5555") && writes[i].value == "90" && !reset_after(writes, i))
            return false;
    return true;
}

// Info on a reader with `options`, then the reader unmounted.
struct InfoRun {
    QString error;  // why it did not run or the reader did not end cleanly; empty when it did
    JobRecord record;
    QString root;     // the reader's drive
    QStringList log;  // the reader's events
};

InfoRun run_info(const QStringList& options, bool game_extent = false,
                 const ProgressHook& on_progress = {})
{
    InfoRun run;
    EmulatedReader reader(options + QStringList{"--firmware", firmware});
    if (!reader.mounted()) {
        run.error = reader.error();
        return run;
    }
    Session session{harvell::test::os_platform()};
    session.set_device_dir(reader.root().toStdString());
    run.record = run_job(new InfoJob(session, game_extent), on_progress);
    run.root = reader.root();
    run.log = reader.log();
    if (!run.record.done)
        run.error = QStringLiteral("Info did not end");
    else if (reader.stop() != 0)
        run.error = QStringLiteral("the reader did not end cleanly");
    return run;
}

// The map as one line per chip, "BASE SIZE: " and a letter per block: G the game's, P the game's
// and protected, p protected, D a save block holding data, E an erased one, ? one not read,
// . the others; then how the game's blocks were told.
QStringList map_text(const CartridgeMap& map)
{
    QStringList lines;
    for (const MapChip& chip : map.chips) {
        QString line = QString("%1 %2K: ").arg(chip.base, 6, 16, QChar('0')).arg(chip.size / 1024);
        std::uint32_t next = chip.base;
        for (const MapBlock& block : chip.blocks) {
            if (block.address != next)
                line += '|';  // a gap or an overlap, which no chip has
            next = block.address + block.size;
            switch (block.save) {
            case SaveContent::data: line += 'D'; continue;
            case SaveContent::erased: line += 'E'; continue;
            case SaveContent::not_read: line += '?'; continue;
            case SaveContent::none: break;
            }
            line
                += block.game ? (block.is_protected ? 'P' : 'G') : (block.is_protected ? 'p' : '.');
        }
        if (next != chip.base + chip.size)
            line += '|';
        lines << line;
    }
    const char* how[] = {"no header",        "catalogue",        "header",
                         "protected blocks", "cartridge extent", "file extent"};
    lines << QString("game: %1 %2").arg(how[int(map.game)]).arg(map.game_size);
    return lines;
}

// A 2 MiB chip's 35 blocks: 31 of 64 KiB, then the four that make up its top 64 KiB.
QString chip_2m(const QString& uniform, const QString& top)
{
    return uniform + QString(31 - uniform.size(), '.') + top;
}

}  // namespace

class InfoJobTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void report_data();
    void report();
    void cartridge_map_data();
    void cartridge_map();
    void stop_while_reading_the_extent();

private:
    QTemporaryDir dir_;
};

void InfoJobTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QByteArray by_id = make_image(0x100000, 7, 0x00, "BASEBALLSTAR");
    QVERIFY(write_file(dir_.filePath("by_id.ngp"), by_id));
    QByteArray by_crc = make_image(0x80000, 0, 0x10, "PACMAN");
    force_crc(by_crc, 1024, 0x3F0, 0x32C890B5);
    QVERIFY(write_file(dir_.filePath("by_crc.ngp"), by_crc));
    // Its data ends 4 KiB into the block at 0x1F8000: chip 0's last three blocks and chip 1 are
    // erased.
    QVERIFY(write_file(dir_.filePath("saves.ngp"), make_image(0x1F9000, 0xFFF1, 0x10, "SAVES")));
    QByteArray no_header = make_image(0x80000, 7, 0x10, "BROKEN");
    no_header.replace(0, 8, "license ");
    QVERIFY(write_file(dir_.filePath("no_header.ngp"), no_header));
    // A game the catalogue does not know, reaching into chip 1, with an erased block in between.
    QByteArray into_chip1 = make_image(0x2F8000, 0xFFF2, 0x10, "LONGBREW");
    into_chip1.replace(0x100000, 0x10000, QByteArray(0x10000, '\xFF'));
    into_chip1[into_chip1.size() - 1] = '\0';
    QVERIFY(write_file(dir_.filePath("into_chip1.ngp"), into_chip1));
}

void InfoJobTest::report_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("reported");

    const QStringList flash = {"--cart", "flash"};
    const QStringList head = device_lines();
    const QString flash_saves
        = "Save blocks: 0x1F0000 32 KiB, 0x1F8000 8 KiB, 0x1FA000 8 KiB, 0x1FC000 16 KiB, "
          "0x3F0000 32 KiB, 0x3F8000 8 KiB, 0x3FA000 8 KiB, 0x3FC000 16 KiB";
    QTest::newRow("flash 0x83, homebrew not in the catalogue")
        << flash + QStringList{"--type", "0x83", "--rom", fixture("sample_scroll_cc900.ngp")}
        << head + QStringList{"--Flash cart information--",
                              "Flash type: Varnok V1.",
                              "Flash size: 32mbit.",
                              "",
                              "--Game cart information--",
                              "Title: SAMPLESCROLL",
                              "System: Color",
                              flash_saves}
        << true;
    const QStringList brindle
        = flash + QStringList{"--type", "0x85", "--rom", fixture("asteroids_neo.ngp")};
    const QStringList brindle_report = head + QStringList{"--Flash cart information--",
                                                          "Flash type: Brindle.",
                                                          "Flash size: 32mbit.",
                                                          "",
                                                          "--Game cart information--",
                                                          "Title: ASTEROIDS   ",
                                                          "System: Color",
                                                          flash_saves};
    QTest::newRow("flash 0x85") << brindle << brindle_report << true;
    // A lost command file leaves chip 0 in ID mode after the ID read: the reset is sent again
    // before the header is read.
    for (const char* every : {"4", "5"})
        QTest::addRow("flash 0x85, every %sth command file lost", every)
            << brindle + QStringList{"--drop-every", every} << brindle_report << true;
    QTest::newRow("flash 0x81, erased") << flash + QStringList{"--type", "0x81"}
                                        << head
            + QStringList{"--Flash cart information--", "Flash size: 32mbit.", "",
                          "Can not detected cartridge info\n", flash_saves}
                                        << true;
    QTest::newRow("flash 0x80 is no flash cart")
        << flash + QStringList{"--type", "0x80", "--rom", fixture("sample_scroll_cc900.ngp")}
        << head
            + QStringList{"", "--Game cart information--", "Title: SAMPLESCROLL", "System: Color",
                          flash_saves}
        << true;
    // Its head's CRC-32 is no catalogue row's: only the game id names the game.
    const QString by_id_alone = "The name is taken from game id 7 alone, which no CRC-32 "
                                "confirms; the header's title is \"BASEBALLSTAR\".";
    // A game smaller than the chip also writes to the top blocks of its own size.
    QTest::newRow("flash cartridge, a 1 MiB game the catalogue knows") << flash
            + QStringList{"--type", "0x85", "--rom", dir_.filePath("by_id.ngp")}
                                                                       << head
            + QStringList{
                "--Flash cart information--",
                "Flash type: Brindle.",
                "Flash size: 32mbit.",
                "",
                "--Game cart information--",
                "Description: Pocket Sports Series - Baseball Stars (Euro, Jpn)",
                QString::fromUtf8("Title: ポケットスポーツシリーズ ベースボール スターズ"),
                "SIZE: 1024KB",
                by_id_alone,
                "System: Monochrome",
                "Save blocks: 0x0F0000 64 KiB, " + flash_saves.mid(13)} << true;
    QTest::newRow("official cartridge: its unprotected blocks")
        << QStringList{"--cart",    "official", "--id",  "98:2C",
                       "--protect", "0-F0000",  "--rom", dir_.filePath("by_id.ngp")}
        << head
            + QStringList{"",
                          "--Game cart information--",
                          "Description: Pocket Sports Series - Baseball Stars (Euro, Jpn)",
                          QString::fromUtf8(
                              "Title: ポケットスポーツシリーズ ベースボール スターズ"),
                          "SIZE: 1024KB",
                          by_id_alone,
                          "System: Monochrome",
                          "Save blocks: 0x0F8000 8 KiB, 0x0FA000 8 KiB, 0x0FC000 16 KiB"}
        << true;
    QTest::newRow("official cartridge, every block protected")
        << QStringList{"--cart", "official", "--id", "98:AB", "--protect", "0-7C000"}
        << head
            + QStringList{"", "Can not detected cartridge info\n",
                          "Every block of this cartridge is protected: it keeps no saves."}
        << true;
    QTest::newRow("game cart named by its id") << QStringList{"--cart", "rom", "--rom",
                                                              dir_.filePath("by_id.ngp")}
                                               << head
            + QStringList{
                "",
                "--Game cart information--",
                "Description: Pocket Sports Series - Baseball Stars (Euro, Jpn)",
                QString::fromUtf8("Title: ポケットスポーツシリーズ ベースボール スターズ"),
                "SIZE: 1024KB",
                by_id_alone,
                "System: Monochrome"} << true;
    QTest::newRow("game cart named by its head CRC")
        << QStringList{"--cart", "rom", "--rom", dir_.filePath("by_crc.ngp")}
        << head
            + QStringList{"",
                          "--Game cart information--",
                          "Description: Pac-Man (W) [!]",
                          "Title: Pac-Man (W) [!]",
                          "SIZE: 512KB",
                          "System: Color"}
        << true;
    QTest::newRow("game cart failing the header test")
        << QStringList{"--cart", "rom", "--rom", dir_.filePath("no_header.ngp")}
        << head + QStringList{"", "Can not detected cartridge info\n"} << true;
    QTest::newRow("no cartridge") << QStringList{"--cart", "none"}
                                  << head
            + QStringList{"", "Can not detected cartridge info\n", "No cartridge in the reader."}
                                  << false;
    QTest::newRow("ID read comes back short")
        << flash
            + QStringList{"--rom", fixture("sample_scroll_cc900.ngp"), "--short-read-after", "1024"}
        << head + QStringList{"Can not Detected Cartridge info."} << false;
}

void InfoJobTest::report()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, expected);
    QFETCH(bool, reported);

    const InfoRun run = run_info(options);
    QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
    const JobRecord& record = run.record;
    // Every report starts by naming the reader it came from.
    QCOMPARE(record.lines, QStringList{"Reader: " + firmware + " at " + run.root} + expected);
    // One outcome per run; only a complete report is closed by the front end's rule.
    QCOMPARE(record.results, QList<int>{reported});
    QVERIFY(record.progress.isEmpty());
    // Where command files are lost, the log misses part of a sequence: the report shows it.
    if (!options.contains("--drop-every"))
        QVERIFY2(reset_follows_id_mode(run.log), "chips not returned to read mode");
}

// What the window draws: the chips the report found, block by block, which hold the game, which
// are protected, and the save blocks as data or erased (read within map_read_budget, ascending).
// The report itself is the same as above.
void InfoJobTest::cartridge_map_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("game_extent");  // the window's Info, which reads how far a game reaches
    QTest::addColumn<QStringList>("expected");

    const QString top_erased = chip_2m("", "EEEE");
    QTest::newRow("flash, homebrew not in the catalogue: its header's block")
        << QStringList{"--cart", "flash", "--rom", fixture("asteroids_neo.ngp")} << false
        << QStringList{"000000 2048K: " + chip_2m("G", "EEEE"), "200000 2048K: " + top_erased,
                       "game: header 0"};
    QTest::newRow("flash, saves written in chip 0's top blocks")
        << QStringList{"--cart", "flash", "--rom", dir_.filePath("saves.ngp")} << false
        << QStringList{"000000 2048K: " + chip_2m("G", "DDEE"), "200000 2048K: " + top_erased,
                       "game: header 0"};
    // Nine save blocks, 192 KiB: chip 1's four lie beyond what Info reads.
    QTest::newRow("flash, a 1 MiB game the catalogue knows")
        << QStringList{"--cart", "flash", "--rom", dir_.filePath("by_id.ngp")} << false
        << QStringList{"000000 2048K: " + chip_2m(QString(15, 'G') + "D", "EEEE"),
                       "200000 2048K: " + chip_2m("", "????"), "game: catalogue 1048576"};
    QTest::newRow("flash, erased")
        << QStringList{"--cart", "flash", "--type", "0x81"} << false
        << QStringList{"000000 2048K: " + top_erased, "200000 2048K: " + top_erased,
                       "game: no header 0"};
    QTest::newRow("official, the game unknown: the protected blocks hold it")
        << QStringList{"--cart",    "official", "--id",  "98:2F:00",
                       "--protect", "0-1F0000", "--rom", dir_.filePath("saves.ngp")}
        << false
        << QStringList{"000000 2048K: " + QString(32, 'P') + "DEE", "game: protected blocks 0"};
    QTest::newRow("official, the game known, every block protected")
        << QStringList{"--cart",    "official", "--id",  "98:2C",
                       "--protect", "0-FC000",  "--rom", dir_.filePath("by_id.ngp")}
        << false << QStringList{"000000 1024K: " + QString(19, 'P'), "game: catalogue 1048576"};
    // The window's Info: the blocks up to the last byte that is not erased, save blocks aside.
    QTest::newRow("window, homebrew in one block")
        << QStringList{"--cart", "flash", "--rom", fixture("asteroids_neo.ngp")} << true
        << QStringList{"000000 2048K: " + chip_2m("G", "EEEE"), "200000 2048K: " + top_erased,
                       "game: cartridge extent 26065"};
    QTest::newRow("window, a 1.6 MiB homebrew ending inside a block")
        << QStringList{"--cart", "flash", "--rom", fixture("pdroms401.ngp")} << true
        << QStringList{"000000 2048K: " + chip_2m(QString(26, 'G'), "EEEE"),
                       "200000 2048K: " + top_erased, "game: cartridge extent 1685442"};
    QTest::newRow("window, data in the save blocks is not the game's")
        << QStringList{"--cart", "flash", "--rom", dir_.filePath("saves.ngp")} << true
        << QStringList{"000000 2048K: " + chip_2m(QString(31, 'G'), "DDEE"),
                       "200000 2048K: " + top_erased, "game: cartridge extent 2031616"};
    QTest::newRow("window, into chip 1 past an erased block")
        << QStringList{"--cart", "flash", "--rom", dir_.filePath("into_chip1.ngp")} << true
        << QStringList{"000000 2048K: " + chip_2m(QString(31, 'G'), "DDDD"),
                       "200000 2048K: " + chip_2m(QString(16, 'G'), "EEEE"),
                       "game: cartridge extent 3112960"};
    QTest::newRow("window, a game the catalogue knows reads nothing more")
        << QStringList{"--cart", "flash", "--rom", dir_.filePath("by_id.ngp")} << true
        << QStringList{"000000 2048K: " + chip_2m(QString(15, 'G') + "D", "EEEE"),
                       "200000 2048K: " + chip_2m("", "????"), "game: catalogue 1048576"};
    QTest::newRow("no chip answers")
        << QStringList{"--cart", "rom", "--rom", dir_.filePath("by_id.ngp")} << false
        << QStringList{"game: catalogue 1048576"};
}

void InfoJobTest::cartridge_map()
{
    QFETCH(QStringList, options);
    QFETCH(bool, game_extent);
    QFETCH(QStringList, expected);

    const InfoRun run = run_info(options, game_extent);
    QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
    QCOMPARE(run.record.results, QList<int>{1});
    QCOMPARE(map_text(run.record.last.map), expected);
}

// Reading how far a game reaches can take the whole cartridge: a stop ends it after the block
// under way, as a stop, with the report complete and the rest of the cartridge not read.
void InfoJobTest::stop_while_reading_the_extent()
{
    const InfoRun run = run_info({"--cart", "flash", "--rom", fixture("asteroids_neo.ngp")}, true,
                                 [](int done, int total, const std::function<void()>& stop) {
                                     if (total > 0 && done >= 0x20000)
                                         stop();
                                 });
    QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
    QCOMPARE(run.record.results, QList<int>{0});
    QVERIFY(run.record.last.stopped);
    QVERIFY(run.record.last.map.empty());
    const QStringList report = run.record.lines;
    QVERIFY(report.contains(QStringLiteral("Save blocks: 0x1F0000 32 KiB, 0x1F8000 8 KiB, "
                                           "0x1FA000 8 KiB, 0x1FC000 16 KiB, 0x3F0000 32 KiB, "
                                           "0x3F8000 8 KiB, 0x3FA000 8 KiB, 0x3FC000 16 KiB")));
    // From the top down, two blocks of chip 1 were read; nothing of chip 0's game area was but
    // the first KiB of each block, where the probe reads its protection.
    int reads_of_chip0_body = 0;
    const QRegularExpression read_at(QStringLiteral("^read file=DUMP.ROM offset=(\\d+) "));
    for (const QString& event : run.log) {
        const QRegularExpressionMatch match = read_at.match(event);
        const qint64 offset = match.hasMatch() ? match.captured(1).toLongLong() : -1;
        reads_of_chip0_body += offset >= 0x10000 && offset < 0x1F0000 && offset % 0x10000 != 0;
    }
    QCOMPARE(reads_of_chip0_body, 0);
}

HARVELL_EMULATOR_TEST_MAIN(InfoJobTest)
#include "test_info_job.moc"
