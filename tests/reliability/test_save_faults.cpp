// Backing up and restoring saves against every fault of the reader. Each row ends with exactly
// one result and a line that says what happened. A failed backup leaves no file of its own and
// spares the file it was to replace; a restore never touches a byte outside the blocks its file
// names, and one that fails before its first erase touches nothing at all. A backup's file that
// cannot be written (a folder, a missing folder, a read-only disk): tests/jobs/test_user_files.cpp.
#include "cart/ngf_file.h"
#include "cart_images.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "fault_support.h"
#include "job_record.h"
#include "jobs/save_backup_job.h"
#include "jobs/save_restore_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int cart_size = 0x400000;

enum class Kind { backup, restore };

// A fault placed where a clean run of the same job makes a given step, as its event log shows.
enum class Placed {
    nowhere,
    short_reads_in_the_backup,      // reads come back short 1 KiB into the first block's
    short_reads_in_the_vault_copy,  // ... 8 KiB into the copy's read of 0x3FC000
    short_reads_in_the_read_back,   // ... 2 KiB into the read-back of 0x1FA000
    gone_before_the_read_back,      // the reader gone after the write of 0x1FA000
    gone_in_the_second_erase,       // the reader gone once the erase of 0x3FC000 is sent
};

struct Row {
    const char* name;
    Kind job;
    QStringList options;  // the emulator's, beside the flash cartridge
    int result;
    QString line;        // a line of the job that starts with this
    bool erases = true;  // restore: whether it may reach an erase
    Placed placed = Placed::nowhere;
};

const Row rows[] = {
    // Lost command files hit the probe: a lost ID-mode entry is tried again, a lost reset is
    // sent again, so a backup still reads every block as the cartridge holds it.
    {"backup, every third command file dropped",
     Kind::backup,
     {"--drop-every", "3"},
     1,
     "Saves backed up to "},
    {"backup, every fourth command file dropped",
     Kind::backup,
     {"--drop-every", "4"},
     1,
     "Saves backed up to "},
    {"backup, chip 0 stuck in ID mode",
     Kind::backup,
     {"--stuck-chip", "0"},
     0,
     "Flash chip 0 (at 0x000000) did not come back to read mode"},
    {"backup, chip 1 stuck in ID mode",
     Kind::backup,
     {"--stuck-chip", "1"},
     0,
     "Flash chip 1 (at 0x200000) did not come back to read mode"},
    {"backup, short reads",
     Kind::backup,
     {},
     0,
     "Can not read the save block at 0x1F0000; no file was written.",
     true,
     Placed::short_reads_in_the_backup},
    {"backup, status file unreadable",
     Kind::backup,
     {"--status-unreadable"},
     0,
     "Can not open device."},
    {"backup, chip never ready", Kind::backup, {"--never-ready"}, 1, "Saves backed up to "},
    {"restore, chip 0 stuck in ID mode",
     Kind::restore,
     {"--stuck-chip", "0"},
     0,
     "Flash chip 0 (at 0x000000) did not come back to read mode",
     false},
    {"restore, chip 1 stuck in ID mode",
     Kind::restore,
     {"--stuck-chip", "1"},
     0,
     "Flash chip 1 (at 0x200000) did not come back to read mode",
     false},
    // A lost write leaves the block as erased: only the read-back can tell, and the block is
    // written again.
    {"restore, every fourth command file dropped",
     Kind::restore,
     {"--drop-every", "4"},
     1,
     "The save block at 0x1FA000 reads back differently from what was written; writing it "
     "again."},
    // The blocks are read for the vault's copy before anything is erased.
    {"restore, short reads before the copy for the vault",
     Kind::restore,
     {},
     0,
     "Can not read the save block at 0x3FC000 to keep a copy of it; nothing was erased.",
     false,
     Placed::short_reads_in_the_vault_copy},
    {"restore, short reads at the read-back",
     Kind::restore,
     {},
     0,
     "Can not read the save block at 0x1FA000 back to check it.",
     true,
     Placed::short_reads_in_the_read_back},
    {"restore, status file unreadable",
     Kind::restore,
     {"--status-unreadable"},
     0,
     "Can not open device.",
     false},
    {"restore, chip never ready",
     Kind::restore,
     {"--never-ready"},
     0,
     "The erase at 0x1FA000 failed: the flash chip did not become ready"},
    {"restore, status replies unreadable",
     Kind::restore,
     {"--reply-unreadable"},
     0,
     "The erase at 0x1FA000 failed: the reader stopped answering."},
    {"restore, writes corrupted",
     Kind::restore,
     {"--corrupt-writes"},
     0,
     "The save block at 0x1FA000 reads back differently"},
    {"restore, reader gone before the read-back",
     Kind::restore,
     {},
     0,
     "Can not read the save block at 0x1FA000 back to check it.",
     true,
     Placed::gone_before_the_read_back},
    {"restore, reader gone during the second erase",
     Kind::restore,
     {},
     0,
     "The erase at 0x3FC000 failed: the reader stopped answering.",
     true,
     Placed::gone_in_the_second_erase},
};

// The two save blocks the restore's file writes to, and what it writes there.
const QList<QPair<int, QByteArray>> records
    = {{0x1FA000, QByteArray(0x40, 'A')}, {0x3FC000, QByteArray(0x40, 'B')}};
const QList<QPair<int, int>> touched_blocks = {{0x1FA000, 0x2000}, {0x3FC000, 0x4000}};

const QByteArray precious("an earlier backup that must survive");

bool has_line_starting(const QStringList& lines, const QString& start)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&start](const QString& line) { return line.startsWith(start); });
}

QByteArray ngf_of_records()
{
    std::vector<SaveRecord> list;
    for (const auto& r : records)
        list.push_back({console_address(std::uint32_t(r.first)),
                        std::vector<std::uint8_t>(r.second.begin(), r.second.end())});
    const std::vector<std::uint8_t> bytes = build_ngf(list);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// `cart` outside the blocks the restore's file names.
QByteArray outside_touched(QByteArray cart)
{
    for (const auto& b : touched_blocks)
        cart.replace(b.first, b.second, QByteArray(b.second, '\0'));
    return cart;
}

// The emulator's option that puts `placed` where `clean`, the event log of a clean run of the
// same job, makes that step.
QStringList placed_fault(Placed placed, const std::vector<LogLine>& clean)
{
    std::uint64_t read = 0;                // cartridge bytes read so far
    std::uint64_t last_read_at_first = 0;  // ... before the last read at 0x1F0000
    std::uint64_t before_first_erase = 0;
    std::uint64_t command_files = 0;
    std::uint64_t write_of_first = 0;  // the command file that writes 0x1FA000
    std::uint64_t second_erase = 0;    // the command file that erases 0x3FC000
    bool erased = false;
    for (const LogLine& line : clean) {
        if (line.kind == "cmd")
            command_files = line.number("seq");
        if (line.kind == "read" && line.get("file") == "DUMP.ROM") {
            if (line.number("offset") == 0x1F0000)
                last_read_at_first = read;
            read += line.number("got");
        }
        if (line.kind == "erase" && !erased) {
            erased = true;
            before_first_erase = read;
        }
        if (line.kind == "erase" && line.get("sector") == "0x3FC000")
            second_erase = command_files;
        if (line.kind == "block" && line.get("code") == "0408" && line.hex("addr") == 0x1FA000
            && write_of_first == 0)
            write_of_first = line.number("seq");
    }
    const auto short_after = [](std::uint64_t bytes) {
        return QStringList{"--short-read-after", QString::number(bytes)};
    };
    const auto gone_after = [](std::uint64_t files) {
        return QStringList{"--unplug-after", QString::number(files)};
    };
    switch (placed) {
    case Placed::nowhere: break;
    case Placed::short_reads_in_the_backup: return short_after(last_read_at_first + 1024);
    // The copy's last read is the 16 KiB of 0x3FC000, just before the first erase.
    case Placed::short_reads_in_the_vault_copy: return short_after(before_first_erase - 8192);
    // The read-back after the first write: a switch read, then the block.
    case Placed::short_reads_in_the_read_back: return short_after(before_first_erase + 4096 + 2048);
    case Placed::gone_before_the_read_back: return gone_after(write_of_first);
    case Placed::gone_in_the_second_erase: return gone_after(second_erase);
    }
    return {};
}

}  // namespace

class SaveFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        cartridge_ = make_image(cart_size, 0x1234, 0x10, "SAVEFAULTS");
        QVERIFY(write_file(dir_.filePath("cart.bin"), cartridge_));
        QVERIFY(write_file(dir_.filePath("two.ngf"), ngf_of_records()));
    }

    void faults_data() { add_fault_rows(rows); }

    void faults()
    {
        QFETCH(int, index);
        const Row& row = rows[index];

        const TargetFolder folder(dir_.path());
        QVERIFY2(folder.made(), qPrintable(folder.error()));
        const QString& target_dir = folder.path();
        const QString target = QDir(target_dir).filePath("saves.ngf");
        QVERIFY(write_file(target, precious));
        const QStringList before = entries(target_dir);

        const QString saved = dir_.filePath("saved.bin");
        QFile::remove(saved);
        std::vector<std::string> options = {"--cart", "flash",
                                            "--rom",  dir_.filePath("cart.bin").toStdString(),
                                            "--save", saved.toStdString()};
        QStringList faults = row.options;
        if (row.placed != Placed::nowhere) {
            const std::vector<LogLine> clean = run_clean(row.job, options);
            QVERIFY(!clean.empty());
            faults += placed_fault(row.placed, clean);
        }
        for (const QString& option : faults)
            options.push_back(option.toStdString());
        EmulatorMount reader(options);
        QVERIFY2(reader.mounted(), reader.error().c_str());
        Session session{harvell::test::os_platform()};
        session.set_device_dir(reader.root());
        Job* job = row.job == Kind::backup ? static_cast<Job*>(new SaveBackupJob(session, target))
                                           : new SaveRestoreJob(session, dir_.filePath("two.ngf"));
        const JobRecord record = run_job(job);
        const std::vector<LogLine> log = reader.log();
        QCOMPARE(reader.stop(), 0);
        const QByteArray after = read_file(saved);

        QVERIFY(record.done);
        QCOMPARE(record.results, QList<int>{row.result});
        QVERIFY2(has_line_starting(record.lines, row.line), qPrintable(record.lines.join(" | ")));
        if (row.job == Kind::restore) {
            QCOMPARE(outside_touched(after), outside_touched(cartridge_));
            if (!row.erases) {
                QCOMPARE(after, cartridge_);
                QVERIFY(std::none_of(log.begin(), log.end(),
                                     [](const LogLine& l) { return l.kind == "erase"; }));
            }
            return;
        }
        QCOMPARE(after, cartridge_);  // a backup never writes
        if (row.result == 1) {
            // Every save block, as the cartridge holds it.
            const QByteArray file = read_file(target);
            const NgfParse parse = parse_ngf(reinterpret_cast<const std::uint8_t*>(file.data()),
                                             std::size_t(file.size()));
            QCOMPARE(int(parse.problem), int(NgfProblem::none));
            int bytes = 0;
            for (const SaveRecord& r : parse.records) {
                const int at = int(*cartridge_address(r.address));
                QCOMPARE(
                    QByteArray(reinterpret_cast<const char*>(r.bytes.data()), int(r.bytes.size())),
                    cartridge_.mid(at, int(r.bytes.size())));
                bytes += int(r.bytes.size());
            }
            QCOMPARE(bytes, 0x20000);
            return;
        }
        // Nothing new beside the target, and the target as it was.
        QCOMPARE(entries(target_dir), before);
        QCOMPARE(read_file(target), precious);
    }

private:
    // The job of that kind on a reader without faults; its event log.
    std::vector<LogLine> run_clean(Kind job, const std::vector<std::string>& options)
    {
        EmulatorMount reader(options);
        if (!reader.mounted())
            return {};
        Session session{harvell::test::os_platform()};
        session.set_device_dir(reader.root());
        session.set_vault_folder(dir_.filePath("clean-vault"));
        const QString scratch = dir_.filePath("clean.ngf");
        run_job(job == Kind::backup ? static_cast<Job*>(new SaveBackupJob(session, scratch))
                                    : new SaveRestoreJob(session, dir_.filePath("two.ngf")));
        const std::vector<LogLine> log = reader.log();
        reader.stop();
        return log;
    }

    QTemporaryDir dir_;
    QByteArray cartridge_;
};

HARVELL_EMULATOR_TEST_MAIN(SaveFaultsTest)

#include "test_save_faults.moc"
