// The Dump job against the emulated reader: how it sizes the cartridge, what it saves, and
// that a failed or stopped dump leaves no file and spares an existing one. Without a reader:
// test_jobs_offline.cpp; a target that cannot take the file: test_user_files.cpp.
#include "cart/crc32.h"
#include "cart/ngf_file.h"
#include "cart_images.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "job_record.h"
#include "jobs/dump_job.h"
#include "jobs/info_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

using namespace harvell;
using namespace harvell::test;

namespace {

// One MiB, 1048576 bytes. The value also ends up in file names: initTestCase() writes
// "unknown_1048576.ngp" through it, and report_data() spells that name out in full.
constexpr int mib = 0x100000;

// HARVELL_ROM_FIXTURES has to be a string literal, because it is joined to "/" by the compiler as
// two adjacent literals.
QString fixture(const char* name)
{
    return QStringLiteral(HARVELL_ROM_FIXTURES "/") + QLatin1String(name);
}

// What the cartridge data file shows over `size` bytes of a rom cartridge: the image mirrored.
QByteArray mirrored(const QByteArray& image, int size)
{
    // Whole copies are appended until at least `size` bytes are there, and the excess is cut off:
    // a 1 MiB image for 4 MiB takes four rounds and loses nothing. The image must not be empty, or
    // the loop would not end.
    QByteArray out;
    while (out.size() < size)
        out += image;
    return out.left(size);
}

// The image as a larger flash chip shows it: the bytes after it are 0xFF, the erased state of
// flash. A 512 KiB image padded to 4 MiB gets 3584 KiB of them. The image must not be longer than
// `size`, or the result is not `size` bytes long.
QByteArray padded(const QByteArray& image, int size)
{
    return image + QByteArray(size - image.size(), char(0xFF));
}

// The known-dump lines after the hash line, for an image no database knows.
const QStringList unknown_dump_lines
    = {"No-Intro 2026.08.01: no entry", "MAME software list: no entry",
       "A cartridge that has been played keeps its saves in its flash, so its dump can differ "
       "from the known one."};

// Eight upper-case digits with leading zeros, the form the job's lines and the report use:
// 0x00CA5DE5 gives "00CA5DE5". Without the fixed width such a value would come out as "CA5DE5" and
// match no line.
QString crc_of(const QByteArray& image)
{
    const std::uint32_t crc
        = crc32(image.size(), reinterpret_cast<const std::uint8_t*>(image.constData()));
    return QString("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

// Lower-case digits, as toHex() gives them; the report writes its MD5 and SHA lines that way,
// unlike the CRC-32.
QString hex_of(const QByteArray& image, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(QCryptographicHash::hash(image, algorithm).toHex());
}

// A 1 MiB game on a cartridge sold with it: its chip protects all but the three top blocks,
// which hold saves once the game has been played.
QByteArray sold_game(bool played)
{
    QByteArray image = make_image(mib, 0, 0x10, "REPORTGAME");
    // The top 32 KiB, 0x0F8000 up to 0x100000, become erased flash. As many bytes go in as come
    // out, so the image stays 1 MiB and the save blocks stay at their addresses.
    image.replace(0x0F8000, 0x8000, QByteArray(0x8000, char(0xFF)));
    // Four bytes at the start of the first save block are the whole difference between the two
    // images. So the played game has data in the block at 0x0F8000, while those at 0x0FA000 and
    // 0x0FC000 still count as erased.
    if (played)
        image.replace(0x0F8000, 4, QByteArray("SAVE"));
    return image;
}

// The protected range ends with the 32 KiB block that starts at 0xF0000, which leaves 0x0F8000 and
// up writable: the area sold_game() erases. The image is missing here; tests add "--rom" with the
// one they need.
const QStringList sold_cart = {"--cart", "official", "--id", "98:2C", "--protect", "0-F0000"};

// The form in which the job's line after a dump gives the hash, next to the CRC-32.
QString sha1_of(const QByteArray& image)
{
    return QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha1).toHex());
}

}  // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the rows for the one named
// without it, and init() and cleanup() run around each row. The cartridge images are written once
// by initTestCase() and shared through dir_; apart from that, a test gets a target path from
// init() and a freshly mounted emulator from dump(), so no chip state passes from one dump to the
// next.
class DumpJobTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sizes_data();
    void sizes();
    void mirror_sizes_data();
    void mirror_sizes();
    void report_data();
    void report();
    void clean_dump_of_a_played_cartridge();
    void progress_of_a_whole_dump();
    void known_good_dump_data();
    void known_good_dump();
    void failures_data();
    void failures();
    void dropped_command_files_data();
    void dropped_command_files();
    void chip_left_in_id_mode_by_an_earlier_job();
    void target_becomes_a_pipe_during_the_dump();
    void replaced_file_keeps_its_permissions();
    void stop_mid_dump();

private:
    // Runs one Dump job on a newly mounted emulator and returns what the job reported, without the
    // line that names the reader. The hook is called in the job's thread, so a test can act at an
    // exact point of the dump.
    JobRecord dump(const QStringList& options, const QString& target, const ProgressHook& hook = {},
                   DumpOptions dump_options = {});
    // Holds the images, the targets and whatever the job writes beside them, and is removed with
    // the test object.
    QTemporaryDir dir_;
    // Where the current row's dump goes; init() sets it anew and makes sure that nothing is there
    // yet.
    QString target_;
    QStringList last_log_;  // the emulator's log of the last dump()
};

void DumpJobTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The size catalogue knows a game by the CRC-32 of its first 1024 bytes. The four patched
    // bytes, 0x3F0 to 0x3F3, lie inside those 1024 and well behind the header fields, so title and
    // game id stay as chosen.
    QByteArray catalogued = make_image(32768, 0, 0x10, "3DENGINE");
    force_crc(catalogued, 1024, 0x3F0, 0x9D8F5B73);  // "3D Engine V2 (PD)", 32768 bytes
    QVERIFY(write_file(dir_.filePath("catalogued.ngp"), catalogued));
    // One image for each cartridge size the chip rows use. Game id 0 and an unforced head keep
    // them out of the catalogue, so their size has to come from the chips or from the mirror.
    for (int size : {mib / 2, mib, 2 * mib, 4 * mib})
        QVERIFY(write_file(dir_.filePath(QString("unknown_%1.ngp").arg(size)),
                           make_image(size, 0, 0x10, "UNKNOWN")));
    QByteArray delta = make_image(mib / 2, 103, 0x00, "DELTA WARP");
    // Two checksums are forced on one image, and the order matters. The head's comes first, with
    // bytes at 0x3F0; the whole file's second, with the last four bytes, which lie outside the
    // head and leave its CRC-32 alone. The other way round, patching the head would spoil the
    // whole file's value.
    force_crc(delta, 1024, 0x3F0, 0x00CA5DE5);  // "Delta Warp (J) [!]", 524288 bytes
    force_crc(delta, delta.size(), delta.size() - 4, 0xADD4FDFF);
    QVERIFY(write_file(dir_.filePath("delta.ngp"), delta));
    QByteArray tennis = make_image(mib / 2, 9, 0x00, "POCKETTENNIS");
    // Just the whole image is made known here, not its head: on a flash cartridge the size comes
    // from the chip IDs, and the match has to be found in the first 512 KiB of the 4 MiB dump.
    force_crc(tennis, tennis.size(), tennis.size() - 4, 0x4B1EED05);  // in both databases
    QVERIFY(write_file(dir_.filePath("tennis.ngp"), tennis));
    // Game id 1, King of Fighters R-1, a 2 MiB game; its head is no catalogued one.
    QVERIFY(write_file(dir_.filePath("kof_r1.ngp"), make_image(2 * mib, 1, 0x00, "KOF R-1")));
}

void DumpJobTest::init()
{
    // The row's tag goes into the name, with underscores for spaces: "no cartridge" gives
    // "out_no_cartridge.ngp". Tests without rows have no tag and share "out_.ngp", which is why a
    // file left by an earlier one is removed first.
    target_ = dir_.filePath(QString("out_%1.ngp").arg(QTest::currentDataTag()).replace(' ', '_'));
    QFile::remove(target_);
}

// The reports are not left where the failures look for a dump's temporary files.
void DumpJobTest::cleanup()
{
    // A report is named after the whole target, as in "out_played.ngp.txt", which the pattern
    // "*.ngp.*" in failures() would take for a temporary file.
    QFile::remove(DumpJob::report_file(target_));
}

JobRecord DumpJobTest::dump(const QStringList& options, const QString& target,
                            const ProgressHook& hook, DumpOptions dump_options)
{
    // Mounted for this call alone: the destructor runs at the return, so a test that needs two
    // jobs on one reader has to mount it itself.
    EmulatedReader reader(options);
    // QVERIFY can't be used in a function that returns a value, so the reason goes out as a
    // warning. The empty record then fails the caller's check of the results: no run is listed,
    // and result() is -1.
    if (!reader.mounted()) {
        qWarning("%s", qPrintable(reader.error()));
        return {};
    }
    // The session has to outlive the job that works with it; run_job() returns after the job has
    // ended, or after its time bound.
    Session session{harvell::test::os_platform()};
    session.set_device_dir(reader.root().toStdString());
    JobRecord record = run_job(new DumpJob(session, target, dump_options), hook);
    // From here on, lines.at(0) is the first line about the cartridge, in most tests the one about
    // its size.
    drop_reader_line(record, reader.root());
    // Taken while the emulator is still mounted, and kept in a member because the reader is gone
    // once this function returns.
    last_log_ = reader.log();
    reader.stop();
    return record;
}

// The rows follow the order in which a size is found: the catalogue by the head's CRC-32, then by
// game id, then the chip IDs, and last a read of the full 4 MiB with a search for a repeat. For a
// rewritable flash cartridge the chip IDs decide, whatever the catalogue knows.
void DumpJobTest::sizes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("size_lines");
    QTest::addColumn<QByteArray>("saved");
    // Where only the game id names the game: the line that says so.
    QTest::addColumn<QString>("game_line");

    const QByteArray catalogued = read_file(dir_.filePath("catalogued.ngp"));
    auto unknown = [this](int size) {
        return read_file(dir_.filePath(QString("unknown_%1.ngp").arg(size)));
    };
    // Without "--id" the cartridge answers no ID command; rows that need a chip add the option
    // themselves.
    auto rom = [this](int size) {
        return QStringList{"--cart", "rom", "--rom",
                           dir_.filePath(QString("unknown_%1.ngp").arg(size))};
    };

    const QByteArray kof = read_file(dir_.filePath("kof_r1.ngp"));
    const QString kof_by_id = "The name is taken from game id 1 alone, which no CRC-32 confirms; "
                              "the header's title is \"KOF R-1\".";
    const QString mirror_of_1_mib
        = "The whole 4096 KiB is the same 1024 KiB repeated: the file holds those 1024 KiB.";
    // The two sources disagree on purpose: EC:2C alone stands for 1024 KiB, as a later row shows,
    // and the catalogue's 32 KiB must win.
    QTest::newRow("catalogue") << QStringList{"--cart", "rom",
                                              "--rom",  dir_.filePath("catalogued.ngp"),
                                              "--id",   "EC:2C"}
                               << QStringList{"Cartridge size: 32 KiB, from the game catalogue."}
                               << catalogued << QString();
    // The head's CRC-32 is not in the catalogue, so the game id in the header gives the size. An
    // id proves less than a checksum, hence the additional line that says so.
    QTest::newRow("catalogue by game id")
        << QStringList{"--cart", "rom", "--rom", dir_.filePath("kof_r1.ngp")}
        << QStringList{"Cartridge size: 2048 KiB, from the game catalogue by game id 1, Pocket "
                       "Fighting Series - King of Fighters R-1 (Euro, Jpn); the header's title is "
                       "\"KOF R-1\"."}
        << kof << kof_by_id;
    // Both chips answer with known IDs here, and the size still comes from the game id.
    QTest::newRow("game id before the chip IDs")
        << QStringList{"--cart", "rom", "--rom", dir_.filePath("kof_r1.ngp"), "--id", "EC:2C,EC:2C"}
        << QStringList{"Cartridge size: 2048 KiB, from the game catalogue by game id 1, Pocket "
                       "Fighting Series - King of Fighters R-1 (Euro, Jpn); the header's title is "
                       "\"KOF R-1\"."}
        << kof << kof_by_id;
    // A flash cartridge holds what was written to it, whatever its header names.
    QTest::newRow("flash cartridge holding a catalogued head")
        << QStringList{"--cart", "flash", "--rom", dir_.filePath("catalogued.ngp")}
        << QStringList{"Cartridge size: 4096 KiB, from the flash chip IDs."}
        << padded(catalogued, 4 * mib) << QString();
    // The game id still names the game, so the additional line appears, but it does not set the
    // size: the 2 MiB image is followed by 2 MiB of erased flash in the file.
    QTest::newRow("flash cartridge holding a catalogued game id")
        << QStringList{"--cart", "flash", "--rom", dir_.filePath("kof_r1.ngp")}
        << QStringList{"Cartridge size: 4096 KiB, from the flash chip IDs."} << padded(kof, 4 * mib)
        << kof_by_id;
    QTest::newRow("chip 0 of 512 KiB")
        << rom(mib / 2) + QStringList{"--id", "98:AB"}
        << QStringList{"Cartridge size: 512 KiB, from the flash chip IDs."} << unknown(mib / 2)
        << QString();
    QTest::newRow("chip 0 of 1 MiB")
        << rom(mib) + QStringList{"--id", "EC:2C"}
        << QStringList{"Cartridge size: 1024 KiB, from the flash chip IDs."} << unknown(mib)
        << QString();
    // IDs that stand for no known chip add nothing to the size: the result is the first chip's
    // 2048 KiB, not 4096.
    QTest::newRow("unknown second chip is absent")
        << rom(2 * mib) + QStringList{"--id", "B0:2F,12:34"}
        << QStringList{"Cartridge size: 2048 KiB, from the flash chip IDs."} << unknown(2 * mib)
        << QString();
    // The sizes of the chips add up, 2 + 2 MiB. This dump crosses 0x200000, so sizes() expects the
    // double read of the second chip's first block.
    QTest::newRow("two chips of 2 MiB")
        << rom(4 * mib) + QStringList{"--id", "98:2F,B0:2F"}
        << QStringList{"Cartridge size: 4096 KiB, from the flash chip IDs."} << unknown(4 * mib)
        << QString();
    // Device 2C gives 1 MiB with maker EC, but maker and device have to be known together. With 01
    // the job falls back to reading 4 MiB, in which the 1 MiB image appears four times.
    QTest::newRow("unknown maker") << rom(mib) + QStringList{"--id", "01:2C"}
                                   << QStringList{"Cartridge size not known: reading the whole "
                                                  "4096 KiB.",
                                                  mirror_of_1_mib}
                                   << unknown(mib) << QString();
    QTest::newRow("no ID mode, no catalogue row")
        << rom(mib)
        << QStringList{"Cartridge size not known: reading the whole 4096 KiB.", mirror_of_1_mib}
        << unknown(mib) << QString();
    QTest::newRow("flash cartridge with a homebrew image")
        << QStringList{"--cart", "flash", "--rom", fixture("pdroms401.ngp")}
        << QStringList{"Cartridge size: 4096 KiB, from the flash chip IDs."}
        << padded(read_file(fixture("pdroms401.ngp")), 4 * mib) << QString();
}

void DumpJobTest::sizes()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, size_lines);
    QFETCH(QByteArray, saved);
    QFETCH(QString, game_line);

    const JobRecord record = dump(options, target_);
    // Checked before any line is looked at: a reader that did not mount gives an empty record, and
    // the failed comparison leaves the test here.
    QCOMPARE(record.results, QList<int>{1});
    const QStringList game_lines = game_line.isEmpty() ? QStringList() : QStringList{game_line};
    // The six are the success line, the hashes, the three known-dump lines and the line with the
    // file's name. The "catalogue" row thus has 1 + 6 lines, "catalogue by game id" 1 + 6 + 1, and
    // "unknown maker" 2 + 6.
    QCOMPARE(record.lines.size(), size_lines.size() + 6 + game_lines.size());
    QCOMPARE(record.lines.mid(0, size_lines.size()), size_lines);
    QStringList rest = record.lines.mid(size_lines.size());
    QCOMPARE(rest.at(0), QStringLiteral("Dump rom success!"));
    QVERIFY2(rest.at(1).startsWith("CRC-32 "), qPrintable(rest.at(1)));
    QCOMPARE(rest.mid(2, 3), unknown_dump_lines);
    // In a row without a game line both sides are empty lists, so the same comparison serves both
    // cases.
    QCOMPARE(rest.mid(5, game_lines.size()), game_lines);
    QCOMPARE(rest.last(), "Saved as " + QDir::toNativeSeparators(target_));
    const QByteArray file = read_file(target_);
    QCOMPARE(file.size(), saved.size());
    QVERIFY2(file == saved, "saved bytes differ from the cartridge's");

    // The first block of the second chip is read twice, and only when the dump reaches it.
    // Blocks arrive in 1024-byte pieces; only a block read asks for the piece at 0x200400.
    const int second_chip_block_reads
        = int(last_log_.filter(QRegularExpression("^read file=DUMP.ROM offset=2098176 ")).size());
    // A mirrored cartridge is read in full even though the file is shorter: in the "unknown maker"
    // row 1 MiB is saved, but 4 MiB were read and the second chip's area was reached.
    const bool mirrored_read = size_lines.last().startsWith("The whole ");
    const int read_size = mirrored_read ? 4 * mib : int(saved.size());
    // The comparison is strict because a dump of exactly 2 MiB ends at 0x1FFFFF, just below the
    // second chip, and must not touch it.
    QCOMPARE(second_chip_block_reads, read_size > 0x200000 ? 2 : 0);
}

void DumpJobTest::mirror_sizes_data()
{
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<int>("period");  // 0: no mirror, the whole 4 MiB is the dump

    // Eight sizes, from 16 KiB doubling up to 2 MiB. The emulator repeats a shorter image over the
    // 4 MiB, so the image's size is the period the job has to find.
    for (int size = 16 * 1024; size <= 2 * mib; size *= 2)
        QTest::addRow("%d KiB", size / 1024) << make_image(size, 0, 0x00, "MIRROR") << size;
    QTest::newRow("4 MiB that do not repeat") << make_image(4 * mib, 0, 0x00, "WHOLE") << 0;
    // The same 1 MiB four times but for the last byte: no mirror.
    QByteArray nearly = mirrored(make_image(mib, 0, 0x00, "NEARLY"), 4 * mib);
    // Flipping a bit changes the byte whatever its value is, which writing a fixed value would not
    // ensure. A search that compares less than the full 4 MiB would still report 1 MiB here.
    nearly[4 * mib - 1] = char(nearly.at(4 * mib - 1) ^ 0x01);
    QTest::newRow("a mirror broken in its last byte") << nearly << 0;
}

// A game cartridge that neither the catalogue nor its chips size is dumped at its mirror period.
void DumpJobTest::mirror_sizes()
{
    QFETCH(QByteArray, rom);
    QFETCH(int, period);
    const QString rom_file = dir_.filePath(QString("mirror_%1.ngp").arg(QTest::currentDataTag()));
    QVERIFY(write_file(rom_file, rom));

    // No "--id" and no catalogued head or game id, so the mirror search is all that is left to
    // size the cartridge.
    const JobRecord record = dump({"--cart", "rom", "--rom", rom_file}, target_);
    QCOMPARE(record.results, QList<int>{1});
    QCOMPARE(record.lines.at(0), "Cartridge size not known: reading the whole 4096 KiB.");
    const QString size = QString("%1 KiB").arg(period / 1024);
    // With a repeat, the second line names the period; without one, the success line follows the
    // size line directly.
    if (period > 0)
        QCOMPARE(record.lines.at(1),
                 "The whole 4096 KiB is the same " + size + " repeated: the file holds those "
                     + size + ".");
    else
        QCOMPARE(record.lines.at(1), "Dump rom success!");
    QVERIFY(read_file(target_) == (period > 0 ? rom.left(period) : rom));
}

void DumpJobTest::report_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("cartridge");  // the lines the report starts them with

    // These two images serve the rows below and are written here because a _data slot runs before
    // its rows do.
    QVERIFY(write_file(dir_.filePath("sold.ngp"), sold_game(false)));
    QVERIFY(write_file(dir_.filePath("played.ngp"), sold_game(true)));
    // The entries are beginnings of lines, so the device behind "maker 0x" is left open. The image
    // is 1 MiB, and the save blocks at 0x1F0000 and 0x1F8000 lie behind it, in flash that was
    // never written: they must show as erased.
    QTest::newRow("flash cartridge")
        << QStringList{"--cart", "flash", "--rom", dir_.filePath("unknown_1048576.ngp")}
        << QStringList{"Cartridge: rewritable flash cartridge",
                       "Chip 0 at 0x000000: maker 0x",
                       "Chip 1 at 0x200000: maker 0x",
                       "Protected blocks: none",
                       "Save blocks: 0x1F0000 32 KiB (erased), 0x1F8000 8 KiB (erased)",
                       "Title: UNKNOWN",
                       "Game id: 0",
                       "System: Color"};
    // Without an answer from a chip there are no blocks to list, so both block lines say "none".
    QTest::newRow("game cartridge")
        << QStringList{"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")}
        << QStringList{"Cartridge: game cartridge (no flash chip answered)",
                       "Protected blocks: none", "Save blocks: none", "Title: 3DENGINE",
                       "Catalogue: 3D Engine V2 (PD)"};
    // The three blocks of 8, 8 and 16 KiB make up the 32 KiB that sold_game() erases.
    QTest::newRow("sold with its game")
        << sold_cart + QStringList{"--rom", dir_.filePath("sold.ngp")}
        << QStringList{"Cartridge: flash cartridge sold with its game (its chips protect blocks)",
                       "Chip 0 at 0x000000: maker 0x98, device 0x2C, type 0x",
                       "Protected blocks: 0x000000 64 KiB, ",
                       "Save blocks: 0x0F8000 8 KiB (erased), 0x0FA000 8 KiB (erased), 0x0FC000 "
                       "16 KiB (erased)",
                       "Title: REPORTGAME"};
    QTest::newRow("played")
        << sold_cart + QStringList{"--rom", dir_.filePath("played.ngp")}
        << QStringList{"Save blocks: 0x0F8000 8 KiB (holds data), 0x0FA000 8 KiB (erased), "
                       "0x0FC000 16 KiB (erased)"};
}

// The report beside the dump: the file's hashes as computed here, the reader, the cartridge and
// its header; the same text as the job's result.
void DumpJobTest::report()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, cartridge);
    // The first option asks for the report, the second for a clean dump.
    const JobRecord record = dump(options, target_, {}, DumpOptions{true, false});
    QCOMPARE(record.result(), 1);
    const QString report_file = target_ + ".txt";
    QCOMPARE(record.lines.last(), "Report saved as " + QDir::toNativeSeparators(report_file));
    const QByteArray file = read_file(target_);
    const QByteArray text = read_file(report_file);
    // The text in the job's result and the file on disk must be the same, to the byte once
    // decoded.
    QCOMPARE(QString::fromUtf8(text), record.last.report);
    const QStringList lines = QString::fromUtf8(text).split('\n');

    QCOMPARE(lines.first(), QStringLiteral("Harvell dump report"));
    // Sizes and hashes are computed from the saved file, not from the emulator's image, so the
    // report is held to what is on disk. Entries such as "Dumped: " stop at the label because
    // their values change from run to run.
    const QStringList expected
        = QStringList{"File: " + QFileInfo(target_).fileName(),
                      QString("Size: %1 bytes (%2 KiB)").arg(file.size()).arg(file.size() / 1024),
                      "CRC-32: " + crc_of(file),
                      "MD5: " + hex_of(file, QCryptographicHash::Md5),
                      "SHA-1: " + hex_of(file, QCryptographicHash::Sha1),
                      "SHA-256: " + hex_of(file, QCryptographicHash::Sha256),
                      "Reader firmware: NGP EMULATOR 1.0",
                      "Software: Harvell " HARVELL_VERSION,
                      "Dumped: ",
                      "Time taken: ",
                      "Licence text: ",
                      "Version: ",
                      "No-Intro 2026.08.01: ",
                      "MAME software list: ",
                      "Read again: "}
        + cartridge;
    // A line may stand anywhere in the report; its presence is checked, not its place.
    for (const QString& start : expected)
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&start](const QString& line) { return line.startsWith(start); }),
                 qPrintable("no line starts with: " + start));
    // No control character may get into the text, a NUL or a carriage return for instance. The
    // empty string that split() leaves after a final line break passes, since all_of() is true for
    // it.
    for (const QString& line : lines)
        QVERIFY2(std::all_of(line.begin(), line.end(), [](QChar c) { return c >= ' '; }),
                 qPrintable(line));
}

// --clean: the file is the image with its save blocks erased, the saves are beside it as the
// backup of the saves would write them, and the report's hashes are the clean file's.
void DumpJobTest::clean_dump_of_a_played_cartridge()
{
    // Written again although report_data() makes the same file, so that this test can also be run
    // on its own.
    const QByteArray played = sold_game(true);
    QVERIFY(write_file(dir_.filePath("played.ngp"), played));
    const JobRecord record = dump(sold_cart + QStringList{"--rom", dir_.filePath("played.ngp")},
                                  target_, {}, DumpOptions{true, true});
    QCOMPARE(record.result(), 1);
    const QByteArray file = read_file(target_);
    // The unplayed image differs from the played one in its save blocks alone, so equality shows
    // both that the saves are gone and that nothing else changed.
    QVERIFY(file == sold_game(false));
    // Just the last suffix is replaced: "out_.ngp" has its saves in "out_.ngf".
    const QString saves_file
        = QFileInfo(target_).dir().filePath(QFileInfo(target_).completeBaseName() + ".ngf");
    QVERIFY(record.lines.contains("Clean dump: the save blocks are taken as erased in the file; "
                                  "its saves are in "
                                  + QDir::toNativeSeparators(saves_file) + "."));
    const QByteArray ngf = read_file(saves_file);
    const NgfParse parsed = parse_ngf(reinterpret_cast<const std::uint8_t*>(ngf.constData()),
                                      std::size_t(ngf.size()));
    QCOMPARE(parsed.problem, NgfProblem::none);
    QByteArray saved;
    // Joined in file order, the records must give the full 32 KiB, erased parts included; a gap,
    // an overlap or another order would show in the comparison.
    for (const SaveRecord& part : parsed.records)
        saved
            += QByteArray(reinterpret_cast<const char*>(part.bytes.data()), int(part.bytes.size()));
    QVERIFY(saved == played.mid(0x0F8000, 0x8000));
    // The records carry the address the console sees, not the offset in the cartridge, hence the
    // conversion. Taking front() is allowed here because an empty list has already failed the
    // check above.
    QCOMPARE(parsed.records.front().address, console_address(0x0F8000));
    // The line break belongs to the search: it makes sure that the line ends after the eight
    // digits. The expected value is that of the clean file, not of the cartridge as played.
    QVERIFY(record.last.report.contains("CRC-32: " + crc_of(file) + "\n"));
}

void DumpJobTest::progress_of_a_whole_dump()
{
    const JobRecord record
        = dump({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")}, target_);
    QCOMPARE(record.result(), 1);
    QList<QPair<int, int>> expected;
    // Progress is reported in the middle of each 4096-byte block: 32 KiB give eight pairs, from
    // (2048, 32768) to (30720, 32768). The closing pair (100, 100) fills the bar.
    for (int offset = 0; offset < 32768; offset += 4096)
        expected << qMakePair(offset + 2048, 32768);
    expected << qMakePair(100, 100);
    QCOMPARE(record.progress, expected);
}

void DumpJobTest::known_good_dump_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("lines");

    // The forced head gives the size and the forced whole-file CRC-32 the MAME match. No-Intro has
    // no such checksum, but it does know game id 103, and so its line can say that the listed dump
    // is twice as large.
    QTest::newRow("MAME's Delta Warp, which No-Intro lists larger")
        << QStringList{"--cart", "rom", "--rom", dir_.filePath("delta.ngp")}
        << QStringList{"Cartridge size: 512 KiB, from the game catalogue.", "Dump rom success!",
                       "CRC-32 ADD4FDFF, SHA-1 " + sha1_of(read_file(dir_.filePath("delta.ngp")))
                           + ".",
                       "No-Intro 2026.08.01: no entry; for game id 103 it lists Delta Warp "
                       "(Japan) (En,Ja) at 1024 KiB, larger than this 512 KiB image",
                       "MAME software list: matches Delta Warp (Jpn)"};
    // A flash cartridge is dumped whole: the game is its first 512 KiB.
    const QByteArray whole_chip = padded(read_file(dir_.filePath("tennis.ngp")), 4 * mib);
    // The hash line is about the saved file, all 4 MiB of it, while both databases match its first
    // 512 KiB; the expected hashes are therefore taken from the padded image.
    QTest::newRow("whole-chip dump of a 512 KiB game")
        << QStringList{"--cart", "flash", "--rom", dir_.filePath("tennis.ngp")}
        << QStringList{"Cartridge size: 4096 KiB, from the flash chip IDs.", "Dump rom success!",
                       QString("CRC-32 %1, SHA-1 %2.").arg(crc_of(whole_chip), sha1_of(whole_chip)),
                       "No-Intro 2026.08.01: matches Pocket Tennis - Pocket Sports Series (Japan, "
                       "Europe) (En,Ja) in the first 512 KiB of this 4096 KiB image",
                       "MAME software list: matches Pocket Sports Series - Pocket Tennis (Euro, "
                       "Jpn) in the first 512 KiB of this 4096 KiB image"};
    const QByteArray catalogued = read_file(dir_.filePath("catalogued.ngp"));
    // The size catalogue and the known-dump databases are separate lookups: the head is known to
    // the first, yet the whole file matches in neither database.
    QTest::newRow("no entry")
        << QStringList{"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")}
        << QStringList{"Cartridge size: 32 KiB, from the game catalogue.", "Dump rom success!",
                       QString("CRC-32 %1, SHA-1 %2.").arg(crc_of(catalogued), sha1_of(catalogued))}
            + unknown_dump_lines;
}

void DumpJobTest::known_good_dump()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, lines);
    const JobRecord record = dump(options, target_);
    QCOMPARE(record.result(), 1);
    // The lists are compared whole, so a line too many or in another place fails as well.
    QCOMPARE(record.lines, lines + QStringList{"Saved as " + QDir::toNativeSeparators(target_)});
}

void DumpJobTest::failures_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("first_failure_line");

    const QStringList catalogued = {"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")};
    const QStringList unknown
        = {"--cart", "rom", "--rom", dir_.filePath(QString("unknown_%1.ngp").arg(mib))};
    const QStringList flash
        = {"--cart", "flash", "--rom", dir_.filePath(QString("unknown_%1.ngp").arg(4 * mib))};
    // Reads come back short from the dump's read at 0x2000 on: what the probe and the reads
    // before take, as a clean dump of the same cartridge shows it.
    dump(catalogued, dir_.filePath("clean.ngp"));
    // Counts the bytes delivered up to the read at 0x2000, which is not included. Given to
    // "--short-read-after", this total lets the same sequence of reads succeed up to that point
    // and makes the one at 0x2000 the first to come back short.
    std::uint64_t before = 0;
    for (const QString& event : last_log_) {
        const LogLine line = LogLine::parse(event.toStdString());
        if (line.kind != "read" || line.get("file") != "DUMP.ROM")
            continue;
        if (line.number("offset") == 0x2000)
            break;
        before += line.number("got");
    }
    // Relies on both runs making the same reads, so the cartridge options must stay those of the
    // clean dump above.
    QTest::newRow("short block read mid-dump")
        << catalogued + QStringList{"--short-read-after", QString::number(before)}
        << "Can not read the cartridge at address 0x002000 (";
    // Prepare, the two resets and the two ID probes of each chip with their resets are eleven
    // command files; the reader is gone before the block read after the last reset.
    QTest::newRow("reader unplugged during the chip probe")
        << unknown + QStringList{"--unplug-after", "11"} << "Can not Detected Cartridge size.";
    // With a limit of 0 not even the header arrives, so the job fails while it is still looking
    // for the size.
    QTest::newRow("head unreadable") << catalogued + QStringList{"--short-read-after", "0"}
                                     << "Can not Detected Cartridge size.";
    // A chip in ID mode shows ID bytes in place of the game, so the job must give up rather than
    // save what it reads.
    QTest::newRow("chip 0 stays in ID mode")
        << flash + QStringList{"--stuck-chip", "0"}
        << "Flash chip 0 (at 0x000000) did not come back to read mode after 3 resets.";
    QTest::newRow("chip 1 stays in ID mode")
        << flash + QStringList{"--stuck-chip", "1"}
        << "Flash chip 1 (at 0x200000) did not come back to read mode after 3 resets.";
    QTest::newRow("no cartridge") << QStringList{"--cart", "none"} << "No cartridge in the reader.";
}

void DumpJobTest::failures()
{
    QFETCH(QStringList, options);
    QFETCH(QString, first_failure_line);

    const QByteArray precious("an earlier dump that must survive");
    // init() has removed the target, so the file checked at the end is this one, and it must come
    // through with its bytes unchanged.
    QVERIFY(write_file(target_, precious));

    const JobRecord record = dump(options, target_);
    QCOMPARE(record.results, QList<int>{0});
    QVERIFY(!record.lines.contains("Dump rom success!"));
    // The failure need not be the first line: when the dump breaks off midway, the line about the
    // size comes before it.
    const auto failure
        = std::find_if(record.lines.begin(), record.lines.end(),
                       [&](const QString& l) { return l.startsWith(first_failure_line); });
    QVERIFY2(failure != record.lines.end(), qPrintable(record.lines.join(" | ")));
    QCOMPARE(read_file(target_), precious);
    // No temporary file is left beside the target.
    QCOMPARE(QDir(QFileInfo(target_).absolutePath()).entryList({"*.ngp.*"}, QDir::Files),
             QStringList{});
}

// A reader that loses command files: whichever the lost one is (a reset, an ID-mode command),
// the dump is the cartridge or a failure, never ID bytes or half of the cartridge.
void DumpJobTest::dropped_command_files_data()
{
    QTest::addColumn<int>("every");
    // Fourteen rates, so that the lost command falls on different steps of the probe and the
    // resets.
    for (int every = 3; every <= 16; ++every)
        QTest::addRow("every %d", every) << every;
}

void DumpJobTest::dropped_command_files()
{
    QFETCH(int, every);
    const QString image = dir_.filePath(QString("unknown_%1.ngp").arg(4 * mib));
    // The image fills all 4 MiB with blocks that differ, so ID bytes in the file, or one half
    // shown twice, can't pass for the real content.
    const JobRecord record = dump(
        {"--cart", "flash", "--type", "83", "--rom", image, "--drop-every", QString::number(every)},
        target_);
    // At these rates the job has to recover and succeed; a clean failure is not enough here.
    QCOMPARE(record.results, QList<int>{1});
    QCOMPARE(record.lines.first(),
             QStringLiteral("Cartridge size: 4096 KiB, from the flash chip IDs."));
    QVERIFY2(read_file(target_) == read_file(image), "saved bytes differ from the cartridge's");
}

// The fifth command file of a run is the last write of Info's reset, so Info leaves chip 0 in
// ID mode; the dump that follows must not take its ID bytes for the game.
void DumpJobTest::chip_left_in_id_mode_by_an_earlier_job()
{
    const QString image = dir_.filePath(QString("unknown_%1.ngp").arg(4 * mib));
    // Mounted by hand and not through dump(), because the chip's ID mode has to last from one job
    // to the next.
    EmulatedReader reader({"--cart", "flash", "--type", "83", "--rom", image, "--drop-every", "5"});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    Session session{harvell::test::os_platform()};
    session.set_device_dir(reader.root().toStdString());
    run_job(new InfoJob(session));
    // Proves the starting point: if Info came to send another number of commands, this check would
    // fail, where otherwise the dump would pass without having met a chip in ID mode.
    QVERIFY(reader.log().contains("cmd seq=5 blocks=1 bytes=512 dropped=1"));

    // The line naming the reader is still in this record, so only the result and the file are
    // compared.
    const JobRecord record = run_job(new DumpJob(session, target_));
    QCOMPARE(record.results, QList<int>{1});
    QVERIFY2(read_file(target_) == read_file(image), "saved bytes differ from the cartridge's");
    QCOMPARE(reader.stop(), 0);
}

namespace {

// The file type of `path` (links not followed) and of what it leads to.
QPair<mode_t, mode_t> kind_of(const QString& path)
{
    // A failed call gives a pair of zeros, which is no file type and so equals no expected one.
    // Asking both ways tells a pipe from a symbolic link that leads to one.
    struct stat own {};
    struct stat led_to {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &own) != 0 || ::stat(name.constData(), &led_to) != 0)
        return {};
    return {own.st_mode & S_IFMT, led_to.st_mode & S_IFMT};
}

}  // namespace

// The target is checked again when the image is saved: a pipe made in its place while the
// cartridge was read stays a pipe.
void DumpJobTest::target_becomes_a_pipe_during_the_dump()
{
    // A folder of its own inside dir_, so that the pipe is removed at the end of this test and
    // doesn't stay among the other targets.
    QTemporaryDir folder(dir_.filePath("target-XXXXXX"));
    QVERIFY(folder.isValid());
    const QString target = folder.filePath("game.ngp");
    QVERIFY(write_file(target, "an earlier dump"));
    const JobRecord record = dump({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")},
                                  target, [&target](int ile, int, const auto&) {
                                      // 2048 is the first progress value, the middle of the first
                                      // block, and comes once per dump. The hook runs in the job's
                                      // thread before the job goes on, so the swap is complete
                                      // before the rest is read and long before the image is
                                      // saved.
                                      if (ile == 2048) {
                                          // The file has to go first: mkfifo() fails when the path
                                          // exists.
                                          QFile::remove(target);
                                          ::mkfifo(QFile::encodeName(target).constData(), 0644);
                                      }
                                  });
    QCOMPARE(record.results, QList<int>{0});
    // The first line, about the size, is skipped; it is the same as in a dump that succeeds.
    QCOMPARE(record.lines.mid(1),
             (QStringList{"Dump rom fail!",
                          "Can not save " + QDir::toNativeSeparators(target)
                              + ": it is not a regular file (a device or a pipe); it was left as "
                                "it is."}));
    // The path itself must still be the pipe: neither a regular file put in its place nor a link
    // to one.
    QCOMPARE(kind_of(target), qMakePair(mode_t(S_IFIFO), mode_t(S_IFIFO)));
}

void DumpJobTest::replaced_file_keeps_its_permissions()
{
    const QByteArray name = QFile::encodeName(target_);
    // None of these is 0644, which a new file gets under the common umask 022, so a replacement
    // that merely took the default would be noticed.
    for (const mode_t mode : {mode_t(0640), mode_t(0604), mode_t(0600)}) {
        QVERIFY(write_file(target_, "an earlier dump"));
        // Set explicitly because the mode write_file() leaves depends on the umask of the process.
        QCOMPARE(::chmod(name.constData(), mode), 0);
        const JobRecord record
            = dump({"--cart", "rom", "--rom", dir_.filePath("catalogued.ngp")}, target_);
        QCOMPARE(record.results, QList<int>{1});
        QCOMPARE(read_file(target_), read_file(dir_.filePath("catalogued.ngp")));
        struct stat now {};
        QCOMPARE(::stat(name.constData(), &now), 0);
        // 07777 keeps the permission bits along with set-user-ID, set-group-ID and sticky, and
        // drops the file type.
        QCOMPARE(now.st_mode & 07777, mode);
    }
}

void DumpJobTest::stop_mid_dump()
{
    const QByteArray precious("an earlier dump that must survive");
    QVERIFY(write_file(target_, precious));
    const QStringList unknown
        = {"--cart", "rom", "--rom", dir_.filePath(QString("unknown_%1.ngp").arg(mib))};
    // Stop is pressed while the block at 64 KiB is being read.
    const JobRecord record = dump(unknown, target_, [](int ile, int, const auto& stop) {
        // The middle of the block at 0x10000, reported as 67584. Testing for equality asks for the
        // stop once; the job itself then has to notice the request and end.
        if (ile == 0x10000 + 2048)
            stop();
    });
    QVERIFY(record.done);  // a stopped job still ends, and its thread with it
    QCOMPARE(record.results, QList<int>{0});
    QCOMPARE(record.lines,
             (QStringList{"Cartridge size not known: reading the whole 4096 KiB.",
                          "Stopped; no file was written."}));
    // The bar stays where the dump stopped.
    QCOMPARE(record.progress.last(), qMakePair(0x10000 + 2048, 4 * mib));
    QCOMPARE(read_file(target_), precious);

    // A stopped run leaves nothing behind for the next job on a fresh thread.
    const JobRecord again = dump(unknown, target_);
    QCOMPARE(again.results, QList<int>{1});
    // The second dump replaces the earlier file, and with the mirrored 1 MiB, not with the 4 MiB
    // that were read.
    QCOMPARE(read_file(target_), read_file(dir_.filePath(QString("unknown_%1.ngp").arg(mib))));
}

// The texts compared above are the English ones, so these tests depend on the macro's main()
// setting that language before they run.
HARVELL_EMULATOR_TEST_MAIN(DumpJobTest)
#include "test_dump_job.moc"
