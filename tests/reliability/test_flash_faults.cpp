// The Flash job against every fault of the reader and of the ROM file. Each row fails with
// exactly one result 0 and a line that says what happened; a ROM file that cannot be used is
// refused, with a line that says why, before the reader is touched. With command files dropped
// the cartridge ends up holding the file, or the run fails saying how much of it differs, and
// the next flash mends it.
#include "cart_images.h"
#include "device/flash_ops.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "fault_support.h"
#include "job_record.h"
#include "jobs/flash_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <random>
#include <string>

#include <sys/stat.h>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int image_size = 300000;  // eight 64 KiB sectors, five write chunks
constexpr int erase_steps = 8;
constexpr int area_size = 0x80000;  // the eight sectors: what is read first and checked
constexpr int written = 300032;     // the image to its last KiB: the write data
constexpr int ready_bound_ms = 1500;

enum class Rom {
    good,
    missing,
    empty,
    over_4_mib,
    directory,
    no_permission,  // mode 000, read without root's file override
    read_error,     // opens, but reading fails (a file on a reader whose status is unreadable)
    fifo,           // opening it for reading would wait for a writer
    device_node,
};

enum class UnplugAt { never, erase_step, before_key, first_chunk, check_chunk };

struct Row {
    const char* name;
    QStringList options;  // the emulator's, beside the flash cartridge and its old contents
    Rom rom;
    bool check;
    UnplugAt unplug;
    QString line;                // a line of the job that starts with this
    bool reader_in_use = false;  // another job holds the reader's lock
    QString detail = QString();  // when not empty: the next line starts with this
    // The reader stops answering once the whole image is written (--hang-after the number of
    // command files a clean run sends).
    bool hang_after_the_writes = false;
};

const QString rom_refused = QStringLiteral("open rom file error.");

const Row rows[] = {
    {"reader unplugged mid-erase",
     {},
     Rom::good,
     false,
     UnplugAt::erase_step,
     "The erase at 0x020000 failed: the reader stopped answering."},
    {"reader unplugged before the key",
     {},
     Rom::good,
     false,
     UnplugAt::before_key,
     "Can not read the key from the reader"},
    {"reader unplugged mid-write",
     {},
     Rom::good,
     false,
     UnplugAt::first_chunk,
     "Can not send the data at address 0x010000 to the reader"},
    // Lost erase and write commands only show in the read-back.
    {"command files dropped",
     {"--drop-every", "7"},
     Rom::good,
     true,
     UnplugAt::never,
     "128 KiB of the cartridge differ from the file, the first byte at 0x010000: the cartridge "
     "does not hold the file: flash it again."},
    {"short reads before the flash",
     {"--short-read-after", "100000"},
     Rom::good,
     true,
     UnplugAt::never,
     "Can not read the cartridge at address 0x000000 ("},
    // The probe's 36 KiB and the eight sectors read in full first.
    {"short reads in the check",
     {"--short-read-after", QString::number(36 * 1024 + area_size + 100000)},
     Rom::good,
     true,
     UnplugAt::never,
     "The reader's data came back short during the check, at address 0x000000"},
    {"status file unreadable",
     {"--status-unreadable"},
     Rom::good,
     false,
     UnplugAt::never,
     "Can not open device."},
    {"reader in use by another job",
     {},
     Rom::good,
     false,
     UnplugAt::never,
     "The reader is in use by another Harvell (process ",
     true},
    {"status replies unreadable",
     {"--reply-unreadable"},
     Rom::good,
     false,
     UnplugAt::never,
     "The erase at 0x000000 failed: the reader stopped answering."},
    {"chip never ready",
     {"--never-ready"},
     Rom::good,
     false,
     UnplugAt::never,
     "The erase at 0x000000 failed: the flash chip did not become ready"},
    {"reader unplugged mid-check",
     {},
     Rom::good,
     true,
     UnplugAt::check_chunk,
     "The reader stopped answering during the check (at address 0x020000)"},
    {"reader stops answering during the check",
     {},
     Rom::good,
     true,
     UnplugAt::never,
     "The reader stopped answering during the check (at address 0x000000)",
     false,
     {},
     true},
    {"ROM missing", {}, Rom::missing, false, UnplugAt::never, rom_refused, false, "The file "},
    {"ROM empty", {}, Rom::empty, false, UnplugAt::never, rom_refused, false, "The file "},
    {"ROM over 4 MiB",
     {},
     Rom::over_4_mib,
     false,
     UnplugAt::never,
     rom_refused,
     false,
     "The ROM file is larger than 4194304 bytes"},
    {"ROM is a directory", {}, Rom::directory, false, UnplugAt::never, rom_refused, false, "/"},
    {"ROM without read permission",
     {},
     Rom::no_permission,
     false,
     UnplugAt::never,
     rom_refused,
     false,
     "Can not read "},
    {"ROM read fails",
     {},
     Rom::read_error,
     false,
     UnplugAt::never,
     rom_refused,
     false,
     "Can not read "},
    {"ROM is a FIFO", {}, Rom::fifo, false, UnplugAt::never, rom_refused, false, "/"},
    {"ROM is a device node",
     {},
     Rom::device_node,
     false,
     UnplugAt::never,
     rom_refused,
     false,
     "/dev/"},
};

// The index of the first line that starts with `start`, or -1.
int line_starting(const QStringList& lines, const QString& start)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(start))
            return i;
    return -1;
}

bool has_line_starting(const QStringList& lines, const QString& start)
{
    return line_starting(lines, start) >= 0;
}

int count_events(const std::vector<LogLine>& log, const std::string& kind,
                 const std::string& code = {})
{
    return int(std::count_if(log.begin(), log.end(), [&](const LogLine& line) {
        return line.kind == kind && (code.empty() || line.get("code") == code);
    }));
}

QByteArray noise(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

bool should_unplug(UnplugAt when, int ile, int max, int& full_bars)
{
    switch (when) {
    case UnplugAt::never: return false;
    case UnplugAt::erase_step: return max == erase_steps && ile == 1;
    // The first (100, 100) closes the erase; the key request comes next.
    case UnplugAt::before_key: return ile == 100 && max == 100 && full_bars++ == 0;
    case UnplugAt::first_chunk: return max == written && ile == 0x10000;
    // The check reports each 128 KiB chunk half a chip-switch read in.
    case UnplugAt::check_chunk: return max == area_size && ile == 0x20000 + 2048;
    }
    return false;
}

}  // namespace

class FlashFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The cartridge holds an earlier game, so that an erase or a write that never arrived
        // shows in the read-back.
        QVERIFY(write_file(dir_.filePath("old.bin"), noise(0x400000, 1)));
        QVERIFY(write_file(dir_.filePath("image.ngp"), make_image(image_size, 0, 0x10, "FAULTS")));
        QVERIFY(write_file(dir_.filePath("empty.ngp"), QByteArray()));
        QVERIFY(write_file(dir_.filePath("over.ngp"), make_image(0x400001, 0, 0x10, "HUGE")));
        QVERIFY(QDir().mkpath(dir_.filePath("directory.ngp")));
        QVERIFY(write_file(dir_.filePath("locked.ngp"), make_image(image_size, 0, 0x10, "LOCKED")));
        QVERIFY(QFile::setPermissions(dir_.filePath("locked.ngp"), QFile::Permissions()));
        QVERIFY(::mkfifo(QFile::encodeName(dir_.filePath("fifo.ngp")).constData(), 0600) == 0);
    }

    void faults_data() { add_fault_rows(rows); }

    void faults()
    {
        QFETCH(int, index);
        const Row& row = rows[index];

        // A second reader whose status file opens but cannot be read: a ROM file that fails
        // on read rather than on open.
        std::unique_ptr<EmulatorMount> failing_drive;
        QString rom = dir_.filePath("image.ngp");
        switch (row.rom) {
        case Rom::good: break;
        case Rom::missing: rom = dir_.filePath("missing.ngp"); break;
        case Rom::empty: rom = dir_.filePath("empty.ngp"); break;
        case Rom::over_4_mib: rom = dir_.filePath("over.ngp"); break;
        case Rom::directory: rom = dir_.filePath("directory.ngp"); break;
        case Rom::no_permission: rom = dir_.filePath("locked.ngp"); break;
        case Rom::fifo: rom = dir_.filePath("fifo.ngp"); break;
        case Rom::device_node: rom = QStringLiteral("/dev/zero"); break;
        case Rom::read_error:
            failing_drive = std::make_unique<EmulatorMount>(
                std::initializer_list<std::string>{"--status-unreadable"});
            QVERIFY2(failing_drive->mounted(), failing_drive->error().c_str());
            rom = QString::fromStdString(failing_drive->path("V-DRIVER.DMP"));
            break;
        }

        std::vector<std::string> options
            = {"--cart", "flash", "--rom", dir_.filePath("old.bin").toStdString()};
        for (const QString& option : row.options)
            options.push_back(option.toStdString());
        if (row.hang_after_the_writes) {
            const int command_files = command_files_of_a_clean_flash(options);
            QVERIFY(command_files > 0);
            options.insert(options.end(), {"--hang-after", std::to_string(command_files)});
        }
        EmulatorMount reader(options);
        QVERIFY2(reader.mounted(), reader.error().c_str());
        Session session{harvell::test::os_platform()};
        session.set_device_dir(reader.root());
        session.set_erase_timeout_ms(ready_bound_ms);
        std::unique_ptr<FileLock> other_job;
        if (row.reader_in_use) {
            other_job = hold_reader(reader.root());
            QVERIFY(other_job);
        }

        std::unique_ptr<WithoutFileOverride> unprivileged;
        if (row.rom == Rom::no_permission) {
            unprivileged = std::make_unique<WithoutFileOverride>();
            QFile probe(rom);
            if (!unprivileged->active() || probe.open(QIODevice::ReadOnly))
                QSKIP("cannot drop the right to read any file here");
        }

        std::atomic<bool> unplugged{false};
        int full_bars = 0;
        const JobRecord record = run_job(new FlashJob(session, rom, FlashOptions{row.check}),
                                         [&](int ile, int max, const auto&) {
                                             if (should_unplug(row.unplug, ile, max, full_bars)
                                                 && !unplugged.exchange(true))
                                                 unplug(reader);
                                         });
        unprivileged.reset();

        QVERIFY(record.done);
        QCOMPARE(record.results, QList<int>{0});
        const int line = line_starting(record.lines, row.line);
        QVERIFY2(line >= 0, qPrintable(record.lines.join(" | ")));
        if (!row.detail.isEmpty()) {
            QVERIFY2(record.lines.value(line + 1).startsWith(row.detail),
                     qPrintable(record.lines.join(" | ")));
            QCOMPARE(record.lines.size(), line + 2);
        }
        // A reader that stopped answering is said once, not blamed on every chunk.
        QVERIFY(!has_line_starting(record.lines, "check error: ") || row.line == "check error: ");
        QCOMPARE(unplugged.load(), row.unplug != UnplugAt::never);
        // Only a run that wrote everything gets as far as the check.
        QCOMPARE(has_line_starting(record.lines, "Flash finished. Time: "),
                 row.check && !row.line.startsWith("Can not read the cartridge"));
        if (row.rom != Rom::good) {
            // Not even the reader's files were opened.
            const std::vector<LogLine> log = reader.log();
            QCOMPARE(count_events(log, "cmd"), 0);
            QCOMPARE(count_events(log, "read"), 0);
        }
        if (row.reader_in_use)
            QCOMPARE(reader.log("cmd").size(), std::size_t(0));
    }

    void dropped_command_files_data()
    {
        QTest::addColumn<int>("period");
        for (int period : {2, 3, 5, 11, 29})
            QTest::addRow("every %d", period) << period;
    }

    // A flash from what the cartridge holds, over an earlier game, with every n-th command file
    // lost: the run succeeds and the cartridge holds the file, or it fails and says how many
    // KiB of the cartridge differ from the file and where the first is, as the cartridge shows.
    // A flash that finds nothing lost then rewrites what differs and leaves the file.
    void dropped_command_files()
    {
        QFETCH(int, period);
        const QString saved = dir_.filePath("dropped.bin");
        QByteArray target = read_file(dir_.filePath("image.ngp"));
        target.append(QByteArray(area_size - image_size, char(0xFF)));
        QByteArray cartridge;
        const auto flash = [&](const QString& cartridge_file, const QStringList& faults) {
            std::vector<std::string> options
                = {"--cart",           "flash", "--rom", cartridge_file.toStdString(), "--save",
                   saved.toStdString()};
            for (const QString& fault : faults)
                options.push_back(fault.toStdString());
            EmulatorMount reader(options);
            if (!reader.mounted())
                return JobRecord();
            Session session{harvell::test::os_platform()};
            session.set_device_dir(reader.root());
            session.set_erase_timeout_ms(ready_bound_ms);
            const JobRecord record
                = run_job(new FlashJob(session, dir_.filePath("image.ngp"), FlashOptions{true}));
            reader.stop();
            cartridge = read_file(saved);
            return record;
        };

        const JobRecord dropped
            = flash(dir_.filePath("old.bin"), {"--drop-every", QString::number(period)});
        QVERIFY(dropped.done);
        int differing_kib = 0;
        int first = -1;
        for (int piece = 0; piece < area_size; piece += 1024) {
            if (cartridge.mid(piece, 1024) == target.mid(piece, 1024))
                continue;
            ++differing_kib;
            if (first < 0)
                for (first = piece; cartridge[first] == target[first]; ++first) {}
        }
        const QString last = dropped.lines.value(dropped.lines.size() - 1);
        if (dropped.result() == 1) {
            QCOMPARE(differing_kib, 0);
        } else if (last.contains(" KiB of the cartridge differ from the file")) {
            QCOMPARE(last,
                     QString("%1 KiB of the cartridge differ from the file, the first byte "
                             "at 0x%2: the cartridge does not hold the file: flash it "
                             "again.")
                         .arg(differing_kib)
                         .arg(QString::number(first, 16).toUpper().rightJustified(6, '0')));
        } else if (cartridge != read_file(dir_.filePath("old.bin"))) {
            // Lost before the check: the line says what was erased or written.
            QVERIFY2(last.contains("partly") || last.contains("erased but nothing was written"),
                     qPrintable(dropped.lines.join(" | ")));
        }

        const QString left = dir_.filePath("left.bin");
        QVERIFY(write_file(left, cartridge));
        const JobRecord mended = flash(left, {});
        QCOMPARE(mended.results, QList<int>{1});
        QCOMPARE(cartridge.left(area_size), target);
    }

private:
    // How many command files a flash of the image sends when nothing goes wrong.
    int command_files_of_a_clean_flash(const std::vector<std::string>& options)
    {
        EmulatorMount reader(options);
        if (!reader.mounted())
            return -1;
        Session session{harvell::test::os_platform()};
        session.set_device_dir(reader.root());
        const JobRecord record
            = run_job(new FlashJob(session, dir_.filePath("image.ngp"), FlashOptions{false}));
        if (record.result() != 1)
            return -1;
        return count_events(reader.log(), "cmd");
    }

    QTemporaryDir dir_;
};

HARVELL_EMULATOR_TEST_MAIN(FlashFaultsTest)

#include "test_flash_faults.moc"
