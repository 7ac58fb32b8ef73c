// The Flash job against the emulated reader. The full flash (--full): what it erases and writes
// for each image size, the lines and progress it reports, what the cartridge holds afterwards,
// the read-back check, every refusal by the cartridge, a chip that never becomes ready (and Stop
// while it is waited for), a key that cannot be read, Stop during the erase, the write and the
// check, and a reader gone during the check. The flash from what the cartridge holds (the
// default): what it erases, writes and checks for each kind of difference, the game's saves it
// keeps, and a stop or a failed read before anything changed. Without a reader, and ROM files
// that cannot be flashed: test_jobs_offline.cpp.
#include "cart/ngf_file.h"
#include "cart_images.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "job_record.h"
#include "jobs/files/save_label.h"
#include "jobs/flash_job.h"
#include "jobs/job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <optional>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int kib = 1024;
constexpr int mib = 0x100000;
constexpr int write_chunk = 0x10000;
constexpr int check_chunk = 0x20000;

using Progress = QList<QPair<int, int>>;

// What one flash run left behind.
struct FlashRun {
    JobRecord record;
    std::vector<LogLine> log;
    QByteArray cartridge;  // the 4 MiB the emulator saved when it was unplugged
};

// Start addresses of the sectors of chip 0: 31 of 64 KiB, then 32, 8, 8 and 16 KiB.
std::uint32_t sector_start(int index)
{
    static const std::uint32_t top[] = {0x1F8000, 0x1FA000, 0x1FC000};
    return index < 32 ? std::uint32_t(index) * 0x10000 : top[index - 32];
}

QString erase_line(int chip, std::uint32_t address)
{
    return QString("erase chip=%1 sector=0x%2")
        .arg(chip)
        .arg(QString::number(address, 16).toUpper().rightJustified(6, QChar('0')));
}

QStringList erase_lines(const std::vector<LogLine>& log)
{
    QStringList lines;
    for (const LogLine& line : log)
        if (line.kind == "erase")
            lines << QString::fromStdString(line.text);
    return lines;
}

// Addresses of the write-data command files, by their first block.
QList<quint32> write_starts(const std::vector<LogLine>& log)
{
    QList<quint32> starts;
    for (const LogLine& line : log)
        if (line.kind == "block" && line.get("code") == "0408" && line.number("i") == 0)
            starts << quint32(line.hex("addr"));
    return starts;
}

// Check chunks whose start was read twice after the last write: the chip switches before them.
QList<quint32> switch_reads(const std::vector<LogLine>& log)
{
    std::size_t after_writes = 0;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].kind == "block" && log[i].get("code") == "0408")
            after_writes = i + 1;
    QMap<quint32, int> reads;
    for (std::size_t i = after_writes; i < log.size(); ++i)
        if (log[i].kind == "read" && log[i].get("file") == "DUMP.ROM")
            ++reads[quint32(log[i].number("offset"))];
    QList<quint32> offsets;
    for (auto it = reads.cbegin(); it != reads.cend(); ++it)
        if (it.key() % check_chunk == 0 && it.value() == 2)
            offsets << it.key();
    return offsets;
}

// The blocks of the last command file in the log, as "code addr value" words.
QStringList last_command_file(const std::vector<LogLine>& log)
{
    std::string seq;
    for (const LogLine& line : log)
        if (line.kind == "cmd")
            seq = line.get("seq");
    QStringList blocks;
    for (const LogLine& line : log)
        if (line.kind == "block" && line.get("seq") == seq)
            blocks << QString::fromStdString(line.get("code") + " " + line.get("addr") + " "
                                             + line.get("value"));
    return blocks;
}

const QStringList reset_of_chip0 = {"0208 005555 AA", "0208 002AAA 55", "0208 005555 F0"};
const QStringList reset_of_chip1 = {"0208 205555 AA", "0208 202AAA 55", "0208 205555 F0"};

// The bytes of the cartridge data file a run read before its last read at `offset` (the reader
// logs each 1 KiB piece of a read as one).
std::uint64_t bytes_before_last_read_at(const std::vector<LogLine>& log, std::uint64_t offset)
{
    std::uint64_t total = 0;
    std::uint64_t before = 0;
    for (const LogLine& line : log) {
        if (line.kind != "read" || line.get("file") != "DUMP.ROM")
            continue;
        if (line.number("offset") == offset)
            before = total;
        total += line.number("got");
    }
    return before;
}

// The run's lines with the seconds of the two timings replaced by "N".
QStringList timeless(QStringList lines)
{
    static const QRegularExpression seconds(QStringLiteral("Time: \\d+s$"));
    for (QString& line : lines)
        line.replace(seconds, QStringLiteral("Time: Ns"));
    return lines;
}

QString size_line(int size)
{
    return size % kib == 0 ? QString("SIZE: %1KB").arg(size / kib) : QString("SIZE: %1B").arg(size);
}

// The lines before the erase, on an erased cartridge: past 1 MiB the erase takes chip 0's top
// blocks, where saves are kept, which hold none there.
QStringList head_lines(const QString& file, int size)
{
    QStringList lines = {"Flashing cartridge,please wait ...", "FILE: " + file, size_line(size)};
    if (size > mib)
        lines << "The save blocks about to be erased hold no saves: no copy was needed.";
    return lines << "Cartridge is not empty,please wait erase...";
}

// The lines of a flash from what the cartridge holds, up to the plan.
QStringList read_first_lines(const QString& file, int size)
{
    return QStringList{"Flashing cartridge,please wait ...", "FILE: " + file, size_line(size),
                       "Reading the cartridge to compare it with the file, please wait...",
                       "Cartridge read and compared with the file. Time: Ns"};
}

// Bytes read from the cartridge after the last write: the check, switch reads included.
int bytes_checked(const std::vector<LogLine>& log)
{
    std::size_t after_writes = log.size();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].kind == "block" && log[i].get("code") == "0408")
            after_writes = i + 1;
    int bytes = 0;
    for (std::size_t i = after_writes; i < log.size(); ++i)
        if (log[i].kind == "read" && log[i].get("file") == "DUMP.ROM")
            bytes += int(log[i].number("got"));
    return bytes;
}

// The line a check that found the cartridge holding the file ends with, `bytes` compared.
QString verified_line(int bytes)
{
    return QString("Verified: the cartridge holds the file (%1 KiB compared).")
        .arg((bytes + 1023) / 1024);
}

}  // namespace

class FlashJobTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void plan_by_size_data();
    void plan_by_size();
    void leftover_bytes_are_erased_data();
    void leftover_bytes_are_erased();
    void refusals_data();
    void refusals();
    void never_ready_data();
    void never_ready();
    void long_wait_is_shown();
    void key_not_read_data();
    void key_not_read();
    void stop_before_the_erase();
    void stop_during_erase();
    void stop_during_write();
    void stop_during_the_check();
    void check_finds_corrupted_writes();
    void check_finds_a_dropped_chunk();
    void check_fails_when_the_read_back_is_short();
    void saves_are_kept_before_the_erase_data();
    void saves_are_kept_before_the_erase();
    void reader_gone_during_the_write();
    void reader_gone_during_the_check_data();
    void reader_gone_during_the_check();
    void from_the_cartridge_data();
    void from_the_cartridge();
    void saves_of_the_same_game_data();
    void saves_of_the_same_game();
    void stop_while_the_cartridge_is_read();
    void cartridge_read_fails();
    void another_cartridge_than_the_one_shown();

private:
    QString image_file(int size);
    QString cartridge_file(const QByteArray& image, const QList<int>& sets,
                           const QList<int>& clears);
    std::optional<FlashRun> flash(const QStringList& options, const QString& file,
                                  const ProgressHook& hook = {});
    QTemporaryDir dir_;
    // One session for every run of a test, as the window has one for all its jobs.
    std::unique_ptr<Session> session_;
    bool check_ = false;  // the read-back check of the next run
    // The next run erases and writes every sector (--full): the tests of the erase, the writes
    // and the check want them whatever the cartridge holds. The flash from what the cartridge
    // holds is tested with it off.
    bool full_ = true;
    QByteArray expected_header_;  // the cartridge the next run is told to expect; empty: any
};

void FlashJobTest::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void FlashJobTest::init()
{
    session_ = std::make_unique<Session>(harvell::test::os_platform());
    check_ = false;
    full_ = true;
    expected_header_.clear();
}

void FlashJobTest::cleanup()
{
    session_.reset();
}

// A synthetic image of `size` bytes, written once.
QString FlashJobTest::image_file(int size)
{
    const QString path = dir_.filePath(QString("image_%1.ngp").arg(size));
    if (!QFile::exists(path) && !write_file(path, make_image(size, 0x1234, 0x10, "FLASHTEST")))
        return QString();
    return path;
}

std::optional<FlashRun> FlashJobTest::flash(const QStringList& options, const QString& file,
                                            const ProgressHook& hook)
{
    const QString saved = dir_.filePath("saved.bin");
    QFile::remove(saved);
    EmulatorMount emulator;
    std::vector<std::string> arguments{"--save", saved.toStdString()};
    for (const QString& option : options)
        arguments.push_back(option.toStdString());
    if (!emulator.start(arguments)) {
        qWarning("%s\n%s", emulator.error().c_str(), emulator.output().c_str());
        return std::nullopt;
    }
    session_->set_device_dir(emulator.root());
    FlashRun run;
    auto* job = new FlashJob(*session_, file, FlashOptions{check_, full_});
    if (!expected_header_.isEmpty())
        job->expect_cartridge(expected_header_);
    run.record = run_job(job, hook);
    drop_reader_line(run.record, QString::fromStdString(emulator.root()));
    run.log = emulator.log();
    if (emulator.stop() != 0)
        return std::nullopt;
    if (!run.record.done) {
        qWarning("the job did not end");
        return std::nullopt;
    }
    run.cartridge = read_file(saved);
    return run;
}

// A run told to expect another cartridge's header refuses this one after the probe, before a
// read, an erase or a write, and its result says so.
void FlashJobTest::another_cartridge_than_the_one_shown()
{
    const int size = 64 * 1024;
    const QString file = image_file(size);
    expected_header_ = QByteArray(256, 'X');
    const auto run = flash({}, file);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QVERIFY(run->record.last.cartridge_changed);
    QCOMPARE(run->record.lines,
             (QStringList{"The cartridge in the reader is not the one shown: another was put in "
                          "since. Nothing was erased or written."}));
    QVERIFY(run->log.size() > 0);
    for (const LogLine& line : run->log)
        QVERIFY(line.kind != "erase" && !(line.kind == "block" && line.get("code") == "0408"));
    QCOMPARE(run->cartridge.count(char(0xFF)), run->cartridge.size());
}

void FlashJobTest::saves_are_kept_before_the_erase_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("kept");  // the save blocks the erase takes, in order
    QTest::newRow("1 MiB: no save block erased") << mib << QList<int>{};
    QTest::newRow("2 MiB: chip 0's top blocks")
        << 2 * mib << QList<int>{0x1F0000, 0x1F8000, 0x1FA000, 0x1FC000};
    QTest::newRow("over 2 MiB: both chips' top blocks")
        << 2 * mib + 1 << QList<int>{0x1F0000, 0x1F8000, 0x1FA000, 0x1FC000,
                                     0x3F0000, 0x3F8000, 0x3FA000, 0x3FC000};
}

// A flash over a cartridge whose save blocks hold data keeps what the erase takes of them in the
// vault first, under the game the cartridge held; the copy holds those blocks as they were.
void FlashJobTest::saves_are_kept_before_the_erase()
{
    QFETCH(int, size);
    QFETCH(QList<int>, kept);
    QByteArray old_cart = make_image(4 * mib, 0x4321, 0x10, "OLDGAME");
    const QString old_file = dir_.filePath("old_cart.bin");
    QVERIFY(write_file(old_file, old_cart));
    const QString vault = dir_.filePath(QString("vault-%1").arg(size));
    session_->set_vault_folder(vault);
    const QString rom = image_file(size);
    const auto run = flash({"--rom", old_file}, rom);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{1});
    const QString kept_line = "The saves about to be erased were kept in the vault: ";
    const QStringList lines = run->record.lines.filter(kept_line);
    if (kept.isEmpty()) {
        QCOMPARE(lines, QStringList{});
        QVERIFY(!QDir(vault).exists());
        return;
    }
    QCOMPARE(lines.size(), 1);
    QCOMPARE(run->record.lines.indexOf(lines[0]), 3);  // after SIZE, before the erase
    const QString copy = lines[0].mid(kept_line.size());
    QCOMPARE(QFileInfo(copy).dir().dirName(), QStringLiteral("OLDGAME"));
    // Its record: the game the cartridge held, and that a flash made it.
    const std::optional<SaveLabel> label = read_label(copy);
    QVERIFY(label && label->game);
    QCOMPARE(label->game->title, QByteArray("OLDGAME"));
    QCOMPARE(label->game->id, 0x4321);
    QCOMPARE(int(label->made_by), int(MadeBy::flash));
    QCOMPARE(label->source, QFileInfo(rom).absoluteFilePath());
    QVERIFY(!label->blocks_with_data.empty());
    const QByteArray file = read_file(copy);
    const NgfParse parse = parse_ngf(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                     std::size_t(file.size()));
    QCOMPARE(int(parse.problem), int(NgfProblem::none));
    QByteArray held;
    for (const SaveRecord& r : parse.records)
        held += QByteArray(reinterpret_cast<const char*>(r.bytes.data()), int(r.bytes.size()));
    QByteArray expected;
    for (int i = 0; i < kept.size(); ++i) {
        const int end = i + 1 < kept.size() && kept[i + 1] - kept[i] <= 0x8000
            ? kept[i + 1]
            : (kept[i] & ~0x1FFFFF) + 0x200000;
        expected += old_cart.mid(kept[i], end - kept[i]);
    }
    QCOMPARE(held, expected);
}

void FlashJobTest::plan_by_size_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("pairs");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QStringList>("options");

    const QStringList brindle = {"--type", "0x85"};
    const QStringList varnok = {"--type", "0x83"};
    QTest::newRow("128 KiB") << 128 * kib << false << 2 << true << varnok;
    QTest::newRow("1,000,001 bytes") << 1000001 << false << 16 << true << brindle;
    QTest::newRow("exactly 2 MiB") << 2 * mib << false << 35 << true << brindle;
    QTest::newRow("2 MiB + 1") << 2 * mib + 1 << true << 35 << false << brindle;
    QTest::newRow("4 MiB") << 4 * mib << true << 35 << true << varnok;
}

void FlashJobTest::plan_by_size()
{
    QFETCH(int, size);
    QFETCH(bool, pairs);
    QFETCH(int, steps);
    QFETCH(bool, check);
    QFETCH(QStringList, options);

    check_ = check;
    const QString file = image_file(size);
    const auto run = flash(options, file);
    QVERIFY(run);
    const JobRecord& record = run->record;
    QCOMPARE(record.results, QList<int>{1});

    QStringList lines = head_lines(file, size);
    lines << "Erase finish. Time: Ns"
          << "Flash finished. Time: Ns";
    if (check)
        lines << "check data,please wait." << verified_line(size);  // a full flash checks the file
    else
        lines << "The cartridge was written, not read back: nothing checked that it holds the "
                 "file.";
    QCOMPARE(timeless(record.lines), lines);

    // The emulator saw exactly the planned sectors erased, in order.
    QStringList erased;
    Progress progress;
    for (int step = 0; step < steps; ++step) {
        erased << erase_line(0, sector_start(step));
        if (pairs)
            erased << erase_line(1, 0x200000 + sector_start(step));
        progress << (pairs ? qMakePair(2 * step, 70) : qMakePair(step, steps));
    }
    QCOMPARE(erase_lines(run->log), erased);

    // Full 64 KiB chunks, the last one too.
    QList<quint32> starts;
    const int written = (size + write_chunk - 1) / write_chunk * write_chunk;
    progress << qMakePair(100, 100) << qMakePair(0, written);
    for (int offset = 0; offset < size; offset += write_chunk) {
        starts << quint32(offset);
        progress << qMakePair(offset + write_chunk, written);
    }
    QCOMPARE(write_starts(run->log), starts);

    QList<quint32> switches;
    if (check) {
        for (int offset = 0; offset < size; offset += check_chunk) {
            progress << qMakePair(offset + 2048, size);
            if (offset == 0 || offset == 0x200000)
                switches << quint32(offset);
        }
    }
    progress << qMakePair(100, 100);
    QCOMPARE(record.progress, progress);
    QCOMPARE(switch_reads(run->log), switches);

    // The cartridge holds the plain image, header included, and nothing else was programmed.
    const QByteArray image = read_file(file);
    QCOMPARE(run->cartridge.size(), 4 * mib);
    QVERIFY2(run->cartridge.left(size) == image, "the cartridge does not hold the image");
    QVERIFY(run->cartridge.mid(size).count(char(0xFF)) == 4 * mib - size);
}

// A big image flashed first, then a smaller one by the next job of the same session: nothing of
// the big one may reach the cartridge with the small one, neither in its last chunk nor in its
// header.
void FlashJobTest::leftover_bytes_are_erased_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("shorter than the header") << 100;
    QTest::newRow("ends inside a chunk") << 100000;
}

void FlashJobTest::leftover_bytes_are_erased()
{
    QFETCH(int, size);
    const QString big = image_file(1000001);
    QVERIFY(flash({}, big));
    const QByteArray small_image = QByteArray(size, char(0x5A));
    const QString small = dir_.filePath("small.ngp");
    QVERIFY(write_file(small, small_image));

    check_ = true;
    const auto run = flash({"--rom", big}, small);  // the cartridge still holds the big image
    QVERIFY(run);
    QCOMPARE(run->record.result(), 1);
    QVERIFY(!run->record.lines.join('|').contains("check error"));
    QCOMPARE(run->cartridge.left(size), small_image);
    // The first two sectors were erased; nothing but erased bytes follows the image there.
    QCOMPARE(run->cartridge.mid(size, 0x20000 - size).count(char(0xFF)), 0x20000 - size);
    // Beyond the erased area the old image stays.
    QCOMPARE(run->cartridge.mid(0x20000, 1000001 - 0x20000), read_file(big).mid(0x20000));
}

void FlashJobTest::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");

    const QString fixture = QStringLiteral(HARVELL_ROM_FIXTURES "/asteroids_neo.ngp");
    const QString ok = image_file(128 * kib);

    QTest::newRow("no cartridge") << QStringList{"--cart", "none"} << ok
                                  << "Can not found flash cart.";
    QTest::newRow("game cartridge")
        << QStringList{"--cart", "rom", "--rom", fixture} << ok << "Can not found flash cart.";
    QTest::newRow("game cartridge with another maker's ID")
        << QStringList{"--cart", "rom", "--rom", fixture, "--id", "EC:2F"} << ok
        << "Can not found flash cart.";
    QTest::newRow("type 0x81") << QStringList{"--type", "0x81"} << ok
                               << "Can not found flash cart.";
    // Chips that answer as a flash cartridge's but protect their game's blocks: an erase would
    // take the saves and leave the game, and the cartridge would not hold the file.
    for (const char* type : {"00", "80"})
        QTest::addRow("sold with its game, type byte 0x%s", type)
            << QStringList{"--cart",    "official", "--id", QString("98:2F:%1").arg(type),
                           "--protect", "0-1F0000"}
            << ok
            << "This cartridge was sold with its game: its flash chips protect 32 blocks, which "
               "no flash can change. Nothing was erased or written.";
    // Protection is read on every chip, and counted over all of them.
    QTest::newRow("a flash cartridge whose chip 1 protects one block")
        << QStringList{"--protect", "3FC000"} << image_file(2 * mib)
        << "This cartridge was sold with its game: its flash chips protect 1 block, which no "
           "flash can change. Nothing was erased or written.";
    QTest::newRow("both chips protect blocks")
        << QStringList{"--protect", "0-1F0000,200000-3F0000"} << image_file(4 * mib)
        << "This cartridge was sold with its game: its flash chips protect 64 blocks, which no "
           "flash can change. Nothing was erased or written.";
}

void FlashJobTest::refusals()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(QString, line);

    const auto run = flash(options, file);
    QVERIFY(run);
    QCOMPARE(run->record.lines, QStringList{line});
    QCOMPARE(run->record.results, QList<int>{0});
    QVERIFY(run->record.progress.isEmpty());
    // Nothing was erased, no key asked for, nothing written.
    QCOMPARE(erase_lines(run->log), QStringList{});
    QCOMPARE(count_blocks(run->log, "04F0"), 0);
    QCOMPARE(count_blocks(run->log, "0408"), 0);
    // The probe left the chips in read mode.
    const QStringList last = last_command_file(run->log);
    QVERIFY2(last == reset_of_chip0 || last == reset_of_chip1, qPrintable(last.join(' ')));
}

void FlashJobTest::never_ready_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("stop");          // Stop once the wait is shown
    QTest::addColumn<QStringList>("reset");  // the last command file the device gets
    QTest::newRow("sector") << 128 * kib << false << reset_of_chip0;
    QTest::newRow("pair") << 2 * mib + 1 << false << reset_of_chip1;
    QTest::newRow("sector, stopped during the wait") << 128 * kib << true << reset_of_chip0;
    QTest::newRow("pair, stopped during the wait") << 2 * mib + 1 << true << reset_of_chip1;
}

// A chip that never becomes ready: the wait ends at its bound, or at once at a Stop (the bound
// is then far off). Either way the chips are reset and nothing more reaches the reader.
void FlashJobTest::never_ready()
{
    QFETCH(int, size);
    QFETCH(bool, stop);
    QFETCH(QStringList, reset);

    session_->set_erase_timeout_ms(stop ? 100000 : 200);
    const QString file = image_file(size);
    // The wait's notice is the one report while the chip is busy: Stop is asked for there.
    const auto run = flash({"--never-ready"}, file, [stop](int ile, int max, const auto& halt) {
        if (stop && ile == 0 && max == 0)
            halt();
    });
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QCOMPARE(run->record.last.stopped, stop);
    const QStringList end = stop
        ? QStringList{"Waiting for the chip to finish erasing...",
                      "The cartridge is now partly erased: flash it again before use."}
        : QStringList{"The erase at 0x000000 failed: the flash chip did not become ready within "
                      "1 second, and was reset.",
                      "The cartridge is partly erased and nothing was written: flash it again "
                      "before use."};
    QCOMPARE(run->record.lines, head_lines(file, size) << end);
    QCOMPARE(run->record.progress, stop ? (Progress{{0, 0}}) : Progress());
    QCOMPARE(erase_lines(run->log).size(), size > 2 * mib ? 2 : 1);
    QCOMPARE(count_blocks(run->log, "04F0"), 0);
    QCOMPARE(count_blocks(run->log, "0408"), 0);
    QCOMPARE(last_command_file(run->log), reset);
}

// A wait past the notice shows a line once and a busy bar (0 of 0) before the bound ends it.
void FlashJobTest::long_wait_is_shown()
{
    session_->set_erase_timeout_ms(Job::waiting_notice_ms + 500);
    const int size = 128 * kib;
    const QString file = image_file(size);
    const auto run = flash({"--never-ready"}, file);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QCOMPARE(run->record.lines,
             head_lines(file, size)
                 << "Waiting for the chip to finish erasing..."
                 << "The erase at 0x000000 failed: the flash chip did not become ready within 4 "
                    "seconds, and was reset."
                 << "The cartridge is partly erased and nothing was written: flash it again "
                    "before use.");
    QCOMPARE(run->record.progress, (Progress{{0, 0}}));
}

void FlashJobTest::key_not_read_data()
{
    QTest::addColumn<bool>("unplug");       // the reader is gone instead, before the key request
    QTest::addColumn<QStringList>("last");  // the last command file the device gets
    QTest::newRow("key reply unreadable") << false << QStringList{"04F0  "};
    QTest::newRow("reader gone before the key request") << true << QStringList{"0108  "};
}

// Without the key the header would go out enciphered under stale bytes, and without the check
// the run would report success: after the erase nothing more reaches the reader, and it fails.
void FlashJobTest::key_not_read()
{
    QFETCH(bool, unplug);
    QFETCH(QStringList, last);

    const int size = 128 * kib;
    const QString file = image_file(size);
    QStringList options{"--key-unreadable"};
    if (unplug) {
        const auto clean = flash({}, file);
        QVERIFY(clean);
        std::uint64_t key_seq = 0;
        for (const LogLine& line : clean->log)
            if (line.kind == "block" && line.get("code") == "04F0")
                key_seq = line.number("seq");
        QVERIFY(key_seq > 1);
        options = QStringList{"--unplug-after", QString::number(key_seq - 1)};
    }
    const auto run = flash(options << "--rom" << image_file(1000001), file);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QCOMPARE(timeless(run->record.lines),
             head_lines(file, size) << "Erase finish. Time: Ns"
                                    << "Can not read the key from the reader; the cartridge was "
                                       "erased but nothing was written.");
    QCOMPARE(run->record.progress.last(), qMakePair(100, 100));
    QCOMPARE(count_blocks(run->log, "0408"), 0);
    QCOMPARE(last_command_file(run->log), last);
    QVERIFY(run->cartridge.left(size).count(char(0xFF)) == size);
}

// Stop while the reader is looked for: nothing is erased, and the line says the cartridge is as
// it was.
void FlashJobTest::stop_before_the_erase()
{
    const int size = 128 * kib;
    const QString file = image_file(size);
    session_->set_discovery_observer(
        [](const Discovery&) { QThread::currentThread()->requestInterruption(); });
    const auto run = flash({}, file);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QCOMPARE(run->record.lines,
             head_lines(file, size) << "Stopped before the erase: the cartridge was not changed.");
    QVERIFY(run->record.progress.isEmpty());
    QCOMPARE(erase_lines(run->log), QStringList{});
    QCOMPARE(count_blocks(run->log, "0408"), 0);
}

// Stop while sector 3 of 16 is erased: that erase ends, then nothing more reaches the reader.
// The next job of the same session starts afresh and runs to its end.
void FlashJobTest::stop_during_erase()
{
    const int size = 1000001;
    const QString file = image_file(size);
    const auto stopped = flash({}, file, [](int ile, int max, const auto& stop) {
        if (ile == 3 && max == 16)
            stop();
    });
    QVERIFY(stopped);
    QCOMPARE(stopped->record.results, QList<int>{0});
    QCOMPARE(stopped->record.lines,
             head_lines(file, size)
                 << "The cartridge is now partly erased: flash it again before use.");
    // The bar stays where the job stopped.
    QCOMPARE(stopped->record.progress, (Progress{{0, 16}, {1, 16}, {2, 16}, {3, 16}}));
    QCOMPARE(erase_lines(stopped->log).size(), 4);
    QCOMPARE(last_command_file(stopped->log), reset_of_chip0);  // the end of erase 3
    QCOMPARE(count_blocks(stopped->log, "04F0"), 0);
    QCOMPARE(count_blocks(stopped->log, "0408"), 0);
    QVERIFY(stopped->cartridge.left(0x40000).count(char(0xFF)) == 0x40000);

    const auto again = flash({}, file);
    QVERIFY(again);
    QCOMPARE(again->record.results, QList<int>{1});
    QCOMPARE(again->cartridge.left(size), read_file(file));
}

// Stop after the third chunk: three chunks reached the cartridge and nothing after them.
void FlashJobTest::stop_during_write()
{
    const int size = 1000001;
    const QString file = image_file(size);
    check_ = true;  // a stopped run makes no check
    constexpr int written = 16 * write_chunk;
    const auto run = flash({}, file, [](int ile, int max, const auto& stop) {
        if (ile == 3 * write_chunk && max == written)
            stop();
    });
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QCOMPARE(timeless(run->record.lines),
             head_lines(file, size) << "Erase finish. Time: Ns"
                                    << "The cartridge is now partly written: flash it again "
                                       "before use.");
    QCOMPARE(run->record.progress.mid(16),
             (Progress{{100, 100},
                       {0, written},
                       {write_chunk, written},
                       {2 * write_chunk, written},
                       {3 * write_chunk, written}}));
    QCOMPARE(write_starts(run->log), (QList<quint32>{0, write_chunk, 2 * write_chunk}));
    QCOMPARE(last_command_file(run->log).size(), 131);  // the third chunk's blocks
    QCOMPARE(switch_reads(run->log), QList<quint32>{});
    const QByteArray image = read_file(file);
    QCOMPARE(run->cartridge.left(3 * write_chunk), image.left(3 * write_chunk));
    QVERIFY(run->cartridge.mid(3 * write_chunk, 0x10000).count(char(0xFF)) == 0x10000);
}

// Stop while the second check chunk is read: that read ends, nothing more is read, and a check
// that did not finish is a failure, not a success.
void FlashJobTest::stop_during_the_check()
{
    const int size = 1000001;
    const QString file = image_file(size);
    check_ = true;
    const auto run = flash({}, file, [size](int ile, int max, const auto& stop) {
        if (ile == check_chunk + 2048 && max == size)
            stop();
    });
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QStringList lines = head_lines(file, size);
    lines << "Erase finish. Time: Ns"
          << "Flash finished. Time: Ns"
          << "check data,please wait."
          << "The check was stopped: the cartridge was not verified.";
    QCOMPARE(timeless(run->record.lines), lines);
    QCOMPARE(run->record.progress.last(), qMakePair(check_chunk + 2048, size));
    // The second chunk was the last one read after the writes.
    std::uint64_t last_read = 0;
    for (const LogLine& line : run->log) {
        if (line.kind == "block" && line.get("code") == "0408")
            last_read = 0;
        if (line.kind == "read" && line.get("file") == "DUMP.ROM")
            last_read = std::max(last_read, line.number("offset"));
    }
    QVERIFY(last_read >= std::uint64_t(check_chunk) && last_read < 2 * std::uint64_t(check_chunk));
    QCOMPARE(run->cartridge.left(size), read_file(file));
}

// Every block lands with a bit flipped: the check says in one line how much of the cartridge
// differs (in KiB pieces) and where the first difference is, as the cartridge itself shows, and
// the run fails.
void FlashJobTest::check_finds_corrupted_writes()
{
    const int size = 1000001;
    const QString file = image_file(size);
    check_ = true;
    const auto run = flash({"--corrupt-writes"}, file);
    QVERIFY(run);
    const QByteArray image = read_file(file);
    int differing_kib = 0;
    int first = -1;
    for (int piece = 0; piece < size; piece += kib) {
        const int length = std::min(kib, size - piece);
        if (run->cartridge.mid(piece, length) == image.mid(piece, length))
            continue;
        ++differing_kib;
        if (first < 0)
            for (first = piece; run->cartridge[first] == image[first]; ++first) {}
    }
    QVERIFY(differing_kib > 0);
    QStringList lines = head_lines(file, size);
    lines << "Erase finish. Time: Ns"
          << "Flash finished. Time: Ns"
          << "check data,please wait."
          << QString("%1 KiB of the cartridge differ from the file, the first byte at 0x%2: the "
                     "cartridge does not hold the file: flash it again.")
                 .arg(differing_kib)
                 .arg(QString::number(first, 16).toUpper().rightJustified(6, '0'));
    QCOMPARE(timeless(run->record.lines), lines);
    QCOMPARE(run->record.progress.last(), qMakePair(100, 100));
    QCOMPARE(run->record.results, QList<int>{0});
}

// The reader ignores the command file of the chunk at 0x50000: the check finds those 64 KiB and
// no other, and the run fails.
void FlashJobTest::check_finds_a_dropped_chunk()
{
    const int size = 1000001;
    const QString file = image_file(size);
    check_ = true;
    const auto clean = flash({}, file);
    QVERIFY(clean);
    QCOMPARE(clean->record.results, QList<int>{1});
    std::string dropped_seq;
    for (const LogLine& line : clean->log)
        if (line.kind == "block" && line.get("code") == "0408" && line.hex("addr") == 0x50000)
            dropped_seq = line.get("seq");
    QVERIFY(!dropped_seq.empty());

    // The same run again, with that command file dropped.
    const auto run = flash({"--drop-every", QString::fromStdString(dropped_seq)}, file);
    QVERIFY(run);
    int dropped = 0;
    for (const LogLine& line : run->log)
        dropped += line.kind == "cmd" && line.has("dropped");
    QCOMPARE(dropped, 1);
    QVERIFY(!write_starts(run->log).contains(0x50000));
    QStringList lines = head_lines(file, size);
    lines << "Erase finish. Time: Ns"
          << "Flash finished. Time: Ns"
          << "check data,please wait."
          << "64 KiB of the cartridge differ from the file, the first byte at 0x050000: the "
             "cartridge does not hold the file: flash it again.";
    QCOMPARE(timeless(run->record.lines), lines);
    QCOMPARE(run->record.results, QList<int>{0});
}

// An image whose two 128 KiB halves are equal, and a reader whose reads come back short in the
// second check chunk: what the reply buffer still holds from the first chunk would match, but a
// chunk that was not read back in full is no match: it is said as a short read, and the
// cartridge was not verified.
void FlashJobTest::check_fails_when_the_read_back_is_short()
{
    const QByteArray half = make_image(check_chunk, 0x1234, 0x10, "HALVES");
    const QString file = dir_.filePath("halves.ngp");
    QVERIFY(write_file(file, half + half));
    check_ = true;
    // Reads come back short 2 KiB into the check's chunk 1: what a clean run reads before it.
    const auto clean = flash({}, file);
    QVERIFY(clean);
    const std::uint64_t budget = bytes_before_last_read_at(clean->log, check_chunk) + 2 * kib;
    const auto run = flash({"--short-read-after", QString::number(budget)}, file);
    QVERIFY(run);
    QCOMPARE(run->record.lines.size(), 8);
    const QString last = run->record.lines.last();
    QVERIFY2(last.startsWith("The reader's data came back short during the check, at address "
                             "0x020000 (")
                 && last.endsWith(" of 131072 bytes); the cartridge was not verified."),
             qPrintable(last));
    QCOMPARE(run->record.results, QList<int>{0});
}

// The reader is gone after the command file of the chunk at 0x20000: the next chunk cannot be
// sent, and the job says so and fails instead of reporting a flashed cartridge.
void FlashJobTest::reader_gone_during_the_write()
{
    const int size = 1000001;
    const QString file = image_file(size);
    const auto clean = flash({}, file);
    QVERIFY(clean);
    std::string last_seq;
    for (const LogLine& line : clean->log)
        if (line.kind == "block" && line.get("code") == "0408" && line.hex("addr") == 0x20000)
            last_seq = line.get("seq");
    QVERIFY(!last_seq.empty());

    const auto run = flash({"--unplug-after", QString::fromStdString(last_seq)}, file);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QCOMPARE(timeless(run->record.lines),
             head_lines(file, size) << "Erase finish. Time: Ns"
                                    << "Can not send the data at address 0x030000 to the reader; "
                                       "the cartridge is only partly written.");
    QCOMPARE(run->record.progress.last(), qMakePair(3 * write_chunk, 16 * write_chunk));
    QCOMPARE(write_starts(run->log), (QList<quint32>{0, write_chunk, 2 * write_chunk}));
}

void FlashJobTest::reader_gone_during_the_check_data()
{
    QTest::addColumn<QString>("fault");
    // After the last command file of the flash the reader is gone, or its reads block for a
    // while before it is.
    QTest::newRow("unplugged") << "--unplug-after";
    QTest::newRow("stops answering") << "--hang-after";
}

// A read-back that brings nothing is the reader's fault, not the cartridge's: one line says so
// and the check ends there, without a "check error" for every chunk.
void FlashJobTest::reader_gone_during_the_check()
{
    QFETCH(QString, fault);
    const int size = 1000001;
    const QString file = image_file(size);
    const auto clean = flash({}, file);
    QVERIFY(clean);
    std::uint64_t last_seq = 0;
    for (const LogLine& line : clean->log)
        if (line.kind == "cmd")
            last_seq = line.number("seq");
    QVERIFY(last_seq > 0);

    check_ = true;
    const auto run = flash({fault, QString::number(last_seq)}, file);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QStringList lines = head_lines(file, size);
    lines << "Erase finish. Time: Ns"
          << "Flash finished. Time: Ns"
          << "check data,please wait."
          << "The reader stopped answering during the check (at address 0x000000); the "
             "cartridge was not verified.";
    QCOMPARE(timeless(run->record.lines), lines);
    QCOMPARE(run->record.progress.last(), qMakePair(2048, size));
    QCOMPARE(run->cartridge.left(size), read_file(file));
}

// The cartridge as a file for the emulator's --rom: `image` with the bytes at `sets` made 0x00
// (only an erase brings their bits back) and those at `clears` made 0xFF (programming alone
// clears them), the rest of the 4 MiB erased.
QString FlashJobTest::cartridge_file(const QByteArray& image, const QList<int>& sets,
                                     const QList<int>& clears)
{
    QByteArray cartridge = image + QByteArray(4 * mib - image.size(), char(0xFF));
    for (int address : sets)
        cartridge[address] = '\0';
    for (int address : clears)
        cartridge[address] = char(0xFF);
    const QString path = dir_.filePath("cartridge.bin");
    return write_file(path, cartridge) ? path : QString();
}

void FlashJobTest::from_the_cartridge_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("erased");         // the cartridge holds nothing at all
    QTest::addColumn<QList<int>>("sets");     // bytes of the cartridge an erase must set
    QTest::addColumn<QList<int>>("clears");   // bytes of the cartridge programming clears
    QTest::addColumn<QStringList>("erases");  // the emulator's erase lines
    QTest::addColumn<QList<quint32>>("writes");
    QTest::addColumn<QString>("summary");  // empty: the cartridge already held the file
    QTest::addColumn<int>("checked");      // bytes read back, a switch read per chip included

    const int sector = 0x10000;
    const int switch_read = 4096;
    QTest::newRow("identical") << 200000 << false << QList<int>{} << QList<int>{} << QStringList{}
                               << QList<quint32>{} << QString() << 0;
    QTest::newRow("a byte that only clears bits: its KiB programmed")
        << 200000 << false << QList<int>{} << QList<int>{0x12345} << QStringList{}
        << QList<quint32>{0x12000}
        << "1 of 4 sectors rewritten (0 erased, 1 programmed only), 3 left as they were."
        << sector + switch_read;
    QTest::newRow("a byte that needs an erase: its sector erased and written")
        << 200000 << false << QList<int>{0x12345} << QList<int>{}
        << QStringList{erase_line(0, 0x10000)} << QList<quint32>{0x10000}
        << "1 of 4 sectors rewritten (1 erased, 0 programmed only), 3 left as they were."
        << sector + switch_read;
    QTest::newRow("the header's title: the header goes out enciphered after an erase")
        << 200000 << false << QList<int>{0x24} << QList<int>{} << QStringList{erase_line(0, 0)}
        << QList<quint32>{0}
        << "1 of 4 sectors rewritten (1 erased, 0 programmed only), 3 left as they were."
        << sector + switch_read;
    QTest::newRow("a header byte that only clears bits: the header's KiB programmed")
        << 200000 << false << QList<int>{} << QList<int>{0x30} << QStringList{} << QList<quint32>{0}
        << "1 of 4 sectors rewritten (0 erased, 1 programmed only), 3 left as they were."
        << sector + switch_read;
    QTest::newRow("an erased cartridge: programmed without an erase")
        << 200000 << true << QList<int>{} << QList<int>{} << QStringList{}
        << QList<quint32>{0, 0x10000, 0x20000, 0x30000}
        << "4 of 4 sectors rewritten (0 erased, 4 programmed only), 0 left as they were."
        << 4 * sector + switch_read;
    QTest::newRow("both chips: the same sector erased as a pair, another alone")
        << 4 * mib << false << QList<int>{0x30000, 0x230000, 0x50000} << QList<int>{}
        << QStringList{erase_line(0, 0x30000), erase_line(1, 0x230000), erase_line(0, 0x50000)}
        << QList<quint32>{0x30000, 0x50000, 0x230000}
        << "3 of 70 sectors rewritten (3 erased, 0 programmed only), 67 left as they were."
        << 3 * sector + 2 * switch_read;
}

// A flash from what the cartridge holds: it erases only the sectors whose bits it must set,
// sends only the pieces that change, reads back only the sectors it changed, and leaves the
// cartridge holding the file.
void FlashJobTest::from_the_cartridge()
{
    QFETCH(int, size);
    QFETCH(bool, erased);
    QFETCH(QList<int>, sets);
    QFETCH(QList<int>, clears);
    QFETCH(QStringList, erases);
    QFETCH(QList<quint32>, writes);
    QFETCH(QString, summary);
    QFETCH(int, checked);

    full_ = false;
    check_ = true;
    const QString file = image_file(size);
    const QByteArray image = read_file(file);
    QStringList options;
    if (!erased)
        options << "--rom" << cartridge_file(image, sets, clears);
    const auto run = flash(options, file);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{1});
    QStringList lines = read_first_lines(file, size);
    if (summary.isEmpty()) {
        lines << "The cartridge already holds the file: nothing was erased or written.";
    } else {
        if (!erases.isEmpty())
            lines << "Cartridge is not empty,please wait erase..."
                  << "Erase finish. Time: Ns";
        lines << "Flash finished. Time: Ns" << summary << "check data,please wait."
              // Whole sectors were compared; a chip switch's 4 KiB read compares nothing.
              << verified_line(checked - checked % 0x10000);
    }
    QCOMPARE(timeless(run->record.lines), lines);
    QCOMPARE(erase_lines(run->log), erases);
    QCOMPARE(write_starts(run->log), writes);
    QCOMPARE(count_blocks(run->log, "04F0"), writes.value(0, 1) == 0 ? 1 : 0);  // the key
    QCOMPARE(bytes_checked(run->log), checked);
    QCOMPARE(run->cartridge.left(size), image);
    QCOMPARE(run->cartridge.mid(size).count(char(0xFF)), 4 * mib - size);
}

void FlashJobTest::saves_of_the_same_game_data()
{
    QTest::addColumn<QByteArray>("title");  // of the game the cartridge holds
    QTest::addColumn<bool>("kept");
    QTest::newRow("a build of the same game keeps them") << QByteArray("FLASHTEST") << true;
    QTest::newRow("another game erases them, after the vault's copy")
        << QByteArray("OTHERGAME") << false;
}

// A 2 MiB image that leaves chip 0's top save blocks erased, over a cartridge whose blocks at
// 0x1FA000 and 0x1FC000 hold saves and that differs at 0x123456. A build of the same game
// (title and game id) keeps the saves, and the vault copies no save block; another game's are
// erased as before, copied into the vault first.
void FlashJobTest::saves_of_the_same_game()
{
    QFETCH(QByteArray, title);
    QFETCH(bool, kept);

    const int size = 2 * mib;
    QByteArray image = make_image(size, 0x1234, 0x10, "FLASHTEST");
    image.replace(0x1F8000, 0x8000, QByteArray(0x8000, char(0xFF)));
    const QString file = dir_.filePath("with_saves.ngp");
    QVERIFY(write_file(file, image));
    QByteArray cartridge = make_image(size, 0x1234, 0x10, title);
    cartridge.replace(0x1F8000, 0x8000, QByteArray(0x8000, char(0xFF)));
    cartridge.replace(0x1FA000, 0x100, QByteArray(0x100, char(0x5A)));
    cartridge.replace(0x1FC000, 0x4000, QByteArray(0x4000, char(0x3C)));
    cartridge[0x123456] = '\0';
    const QString cartridge_path = dir_.filePath("cartridge_with_saves.bin");
    QVERIFY(write_file(cartridge_path, cartridge));
    const QString vault = dir_.filePath(QString("vault-%1").arg(QString(title)));
    session_->set_vault_folder(vault);

    full_ = false;
    check_ = true;
    const auto run = flash({"--rom", cartridge_path}, file);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{1});
    const QStringList lines = run->record.lines;
    const QString keep_line = "The cartridge holds the same game: 2 save blocks that the file "
                              "leaves erased keep the saves they hold.";
    const QStringList vault_lines
        = lines.filter("The saves about to be erased were kept in the vault: ");
    if (kept) {
        QCOMPARE(lines.filter(keep_line).size(), 1);
        QCOMPARE(lines.filter("sectors rewritten").value(0),
                 QString("1 of 35 sectors rewritten (1 erased, 0 programmed only), 34 left as "
                         "they were."));
        QCOMPARE(vault_lines, QStringList{});
        QCOMPARE(run->cartridge.mid(0x1F8000, 0x8000), cartridge.mid(0x1F8000, 0x8000));
        QCOMPARE(run->cartridge.left(0x1F8000), image.left(0x1F8000));
    } else {
        QCOMPARE(lines.filter(keep_line), QStringList{});
        QCOMPARE(vault_lines.size(), 1);
        QCOMPARE(run->cartridge.left(size), image);
    }
    QCOMPARE(erase_lines(run->log).contains(erase_line(0, 0x1FA000)), !kept);
}

// Stop while the cartridge is read: nothing was erased or written, and the line says so.
void FlashJobTest::stop_while_the_cartridge_is_read()
{
    full_ = false;
    const int size = 1000001;
    const QString file = image_file(size);
    const auto run = flash({}, file, [](int ile, int max, const auto& stop) {
        if (ile == 2 * check_chunk && max == mib)
            stop();
    });
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    QCOMPARE(run->record.lines,
             (QStringList{"Flashing cartridge,please wait ...", "FILE: " + file, size_line(size),
                          "Reading the cartridge to compare it with the file, please wait...",
                          "Stopped while the cartridge was read: nothing was erased or "
                          "written."}));
    QCOMPARE(run->record.progress.last(), qMakePair(2 * check_chunk, mib));
    QCOMPARE(erase_lines(run->log), QStringList{});
    QCOMPARE(count_blocks(run->log, "04F0"), 0);
    QCOMPARE(count_blocks(run->log, "0408"), 0);
}

// A read of the cartridge that comes back short: the plan would rest on bytes the cartridge
// does not hold, so nothing is erased or written, and the line says where.
void FlashJobTest::cartridge_read_fails()
{
    full_ = false;
    const int size = 1000001;
    const QString file = image_file(size);
    // Reads come back short 2 KiB into the second 128 KiB: what a clean run reads before it.
    const auto clean = flash({}, file);
    QVERIFY(clean);
    const std::uint64_t budget = bytes_before_last_read_at(clean->log, check_chunk) + 2 * kib;
    const auto run = flash({"--short-read-after", QString::number(budget)}, file);
    QVERIFY(run);
    QCOMPARE(run->record.results, QList<int>{0});
    const QString last = run->record.lines.last();
    QVERIFY2(last.startsWith("Can not read the cartridge at address 0x020000 (")
                 && last.endsWith(" of 131072 bytes); nothing was erased or written."),
             qPrintable(last));
    QCOMPARE(erase_lines(run->log), QStringList{});
    QCOMPARE(count_blocks(run->log, "0408"), 0);
}

HARVELL_EMULATOR_TEST_MAIN(FlashJobTest)
#include "test_flash_job.moc"
