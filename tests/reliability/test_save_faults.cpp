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

struct Row {
    const char* name;
    Kind job;
    QStringList options;  // the emulator's, beside the flash cartridge
    int result;
    QString line;        // a line of the job that starts with this
    bool erases = true;  // restore: whether it may reach an erase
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
     "The flash chip at 0x000000 stayed in ID mode"},
    {"backup, chip 1 stuck in ID mode",
     Kind::backup,
     {"--stuck-chip", "1"},
     0,
     "The flash chip at 0x200000 stayed in ID mode"},
    // The probe reads 34 KiB more of each chip's two (the blocks' protection answers) before
    // the save blocks: 69632 bytes in all.
    {"backup, short reads",
     Kind::backup,
     {"--short-read-after", "99632"},
     0,
     "Can not read the save block at 0x1F0000; no file was written."},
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
     "The flash chip at 0x000000 stayed in ID mode",
     false},
    {"restore, chip 1 stuck in ID mode",
     Kind::restore,
     {"--stuck-chip", "1"},
     0,
     "The flash chip at 0x200000 stayed in ID mode",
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
     {"--short-read-after", "79632"},
     0,
     "Can not read the save block at 0x1FA000 to keep a copy of it; nothing was erased.",
     false},
    {"restore, short reads at the read-back",
     Kind::restore,
     {"--short-read-after", "132400"},
     0,
     "Can not read the save block at 0x1FA000 back to check it."},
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
     "Erase of the save block at 0x1FA000 failed: the flash chip did not become ready."},
    {"restore, status replies unreadable",
     Kind::restore,
     {"--reply-unreadable"},
     0,
     "Erase of the save block at 0x1FA000 failed: the reader stopped answering."},
    {"restore, writes corrupted",
     Kind::restore,
     {"--corrupt-writes"},
     0,
     "The save block at 0x1FA000 reads back differently"},
    {"restore, reader gone before the read-back",
     Kind::restore,
     {"--unplug-after", "16"},
     0,
     "Can not read the save block at 0x1FA000 back to check it."},
    {"restore, reader gone before the second erase",
     Kind::restore,
     {"--unplug-after", "22"},
     0,
     "Erase of the save block at 0x3FC000 failed: the reader stopped answering."},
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
        for (const QString& option : row.options)
            options.push_back(option.toStdString());
        EmulatorMount reader(options);
        QVERIFY2(reader.mounted(), reader.error().c_str());
        Session session;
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
    QTemporaryDir dir_;
    QByteArray cartridge_;
};

HARVELL_EMULATOR_TEST_MAIN(SaveFaultsTest)

#include "test_save_faults.moc"
