// The Dump job against every fault of the reader. Each row ends with exactly one result and a
// line that says what happened; a failed dump leaves no file of its own and spares the file it
// was to replace; a dump that succeeds holds the cartridge. A target that cannot take the file
// (a folder, a pipe, a missing folder, a read-only or full disk): tests/jobs/test_user_files.cpp.
#include "cart_images.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "fault_support.h"
#include "job_record.h"
#include "jobs/dump_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int cart_size = 0x80000;  // one 4 Mbit chip: the size probe finds 512 KiB

struct Row {
    const char* name;
    QStringList options;  // the emulator's, beside the cartridge; "--cart" replaces it
    bool unplug_mid_read;
    int result;
    QString line;                // a line of the job that starts with this
    bool reader_in_use = false;  // another job holds the reader's lock
};

const QByteArray precious("an earlier dump that must survive");

const Row rows[] = {
    {"reader unplugged mid-dump", {}, true, 0, "Can not read the cartridge at address "},
    // Every third command file lost: the resets of the probe still take the chips back.
    {"command files dropped, probe unharmed", {"--drop-every", "3"}, false, 1, "Dump rom success!"},
    // Lost resets are sent again until each chip reads as before its ID probe.
    {"command files dropped, resets lost", {"--drop-every", "5"}, false, 1, "Dump rom success!"},
    {"command files dropped, chips left in ID mode",
     {"--drop-every", "4"},
     false,
     1,
     "Dump rom success!"},
    {"a chip that stays in ID mode",
     {"--id", "98:AB,98:AB", "--stuck-chip", "0"},
     false,
     0,
     "Flash chip 0 (at 0x000000) did not come back to read mode"},
    {"no cartridge", {"--cart", "none"}, false, 0, "No cartridge in the reader."},
    // The probe reads less than 32 KiB; the dump's reads come back short after that.
    {"short reads",
     {"--short-read-after", QString::number(32 * 1024 + 544)},
     false,
     0,
     "Can not read the cartridge at address 0x00"},
    {"status file unreadable", {"--status-unreadable"}, false, 0, "Can not open device."},
    {"reader in use by another job",
     {},
     false,
     0,
     "The reader is in use by another Harvell (process ",
     true},
    {"status replies unreadable", {"--reply-unreadable"}, false, 1, "Dump rom success!"},
    {"chip never ready", {"--never-ready"}, false, 1, "Dump rom success!"},
};

bool has_line_starting(const QStringList& lines, const QString& start)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&start](const QString& line) { return line.startsWith(start); });
}

}  // namespace

class DumpFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        cartridge_ = make_image(cart_size, 0, 0x10, "FAULTS");
        QVERIFY(write_file(dir_.filePath("cart.ngp"), cartridge_));
    }

    void faults_data() { add_fault_rows(rows); }

    void faults()
    {
        QFETCH(int, index);
        const Row& row = rows[index];

        // Where the dump goes, and what must still be there if it fails.
        const TargetFolder folder(dir_.path());
        QVERIFY2(folder.made(), qPrintable(folder.error()));
        const QString& target_dir = folder.path();
        const QString target = QDir(target_dir).filePath("cart.ngp");
        QVERIFY(write_file(target, precious));
        const QStringList before = entries(target_dir);

        std::vector<std::string> options;
        if (!row.options.contains("--cart"))
            options = {"--cart", "rom",  "--rom", dir_.filePath("cart.ngp").toStdString(),
                       "--id",   "98:AB"};
        for (const QString& option : row.options)
            options.push_back(option.toStdString());
        EmulatorMount reader(options);
        QVERIFY2(reader.mounted(), reader.error().c_str());
        Session session{harvell::test::os_platform()};
        session.set_device_dir(reader.root());
        std::unique_ptr<FileLock> other_job;
        if (row.reader_in_use) {
            other_job = hold_reader(reader.root());
            QVERIFY(other_job);
        }

        // Pulled out while the block at 128 KiB is being asked for.
        std::atomic<bool> unplugged{false};
        const JobRecord record
            = run_job(new DumpJob(session, target), [&](int ile, int max, const auto&) {
                  if (row.unplug_mid_read && max == cart_size && ile >= 0x20000
                      && !unplugged.exchange(true))
                      unplug(reader);
              });

        QVERIFY(record.done);
        QCOMPARE(record.results, QList<int>{row.result});
        QVERIFY2(has_line_starting(record.lines, row.line), qPrintable(record.lines.join(" | ")));
        QCOMPARE(unplugged.load(), row.unplug_mid_read);
        if (row.result == 1) {
            QCOMPARE(read_file(target), cartridge_);
            return;
        }
        QVERIFY(!record.lines.contains("Dump rom success!"));
        if (row.reader_in_use)
            QCOMPARE(reader.log("cmd").size(), std::size_t(0));
        // Nothing new beside the target, and the target as it was.
        QCOMPARE(entries(target_dir), before);
        QCOMPARE(read_file(target), precious);
    }

private:
    QTemporaryDir dir_;
    QByteArray cartridge_;
};

HARVELL_EMULATOR_TEST_MAIN(DumpFaultsTest)

#include "test_dump_faults.moc"
