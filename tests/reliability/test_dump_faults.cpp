// The Dump job against every fault of the reader and of the target file. Each row ends with
// exactly one result and a line that says what happened; a failed dump leaves no file of its
// own and spares the file it was to replace; a dump that succeeds holds the cartridge.
#include "cart_images.h"
#include "emulator_mount.h"
#include "fault_support.h"
#include "job_record.h"
#include "jobs/dump_job.h"
#include "jobs/reader_lock.h"
#include "jobs/session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int cart_size = 0x80000;  // one 4 Mbit chip: the size probe finds 512 KiB

enum class Target {
    replaces_file,  // an earlier dump of that name exists
    missing_folder,
    read_only_fs,
    full_fs,  // a tmpfs too small for the image, with an earlier dump on it
    is_directory,
};

struct Row {
    const char* name;
    QStringList options;  // the emulator's, beside the cartridge
    Target target;
    bool unplug_mid_read;
    int result;
    QString line;                // a line of the job that starts with this
    bool reader_in_use = false;  // another job holds the reader's lock
};

const QByteArray precious("an earlier dump that must survive");

const Row rows[] = {
    {"reader unplugged mid-dump",
     {},
     Target::replaces_file,
     true,
     0,
     "Can not read the cartridge at address "},
    // Every third command file lost: the resets of the probe still take the chips back.
    {"command files dropped, probe unharmed",
     {"--drop-every", "3"},
     Target::replaces_file,
     false,
     1,
     "Dump rom success!"},
    // The fifth is the last write of chip 0's reset: the chip stays in ID mode.
    {"command files dropped, chip left in ID mode",
     {"--drop-every", "5"},
     Target::replaces_file,
     false,
     0,
     "The cartridge read differently the second time"},
    {"short reads",
     {"--short-read-after", "20000"},
     Target::replaces_file,
     false,
     0,
     "Can not read the cartridge at address 0x004000 (544 of 4096 bytes)"},
    {"status file unreadable",
     {"--status-unreadable"},
     Target::replaces_file,
     false,
     0,
     "Can not open device."},
    {"reader in use by another job",
     {},
     Target::replaces_file,
     false,
     0,
     "The reader is in use by another Harvell (process ",
     true},
    {"status replies unreadable",
     {"--reply-unreadable"},
     Target::replaces_file,
     false,
     1,
     "Dump rom success!"},
    {"chip never ready", {"--never-ready"}, Target::replaces_file, false, 1, "Dump rom success!"},
    {"target in a missing folder", {}, Target::missing_folder, false, 0, "Dump rom fail!"},
    {"target on a read-only filesystem", {}, Target::read_only_fs, false, 0, "Dump rom fail!"},
    {"target on a full filesystem", {}, Target::full_fs, false, 0, "Dump rom fail!"},
    {"target is a directory", {}, Target::is_directory, false, 0, "Dump rom fail!"},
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

    void faults_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(rows)); ++i)
            QTest::newRow(rows[i].name) << i;
    }

    void faults()
    {
        QFETCH(int, index);
        const Row& row = rows[index];

        // Where the dump goes, and what must still be there if it fails.
        QTemporaryDir folder(dir_.filePath("target-XXXXXX"));
        QVERIFY(folder.isValid());
        std::unique_ptr<ScratchMount> scratch;
        QString target_dir = folder.path();
        if (row.target == Target::read_only_fs || row.target == Target::full_fs) {
            scratch = std::make_unique<ScratchMount>(
                folder.path(), row.target == Target::read_only_fs ? "ro" : "size=64k");
            if (!scratch->mounted())
                QSKIP(qPrintable(scratch->error()));
            target_dir = scratch->path();
        }
        QString target = QDir(target_dir).filePath("cart.ngp");
        if (row.target == Target::missing_folder)
            target = QDir(target_dir).filePath("no such folder/cart.ngp");
        if (row.target == Target::replaces_file || row.target == Target::full_fs)
            QVERIFY(write_file(target, precious));
        if (row.target == Target::is_directory)
            QVERIFY(QDir().mkpath(target));
        const QStringList before = entries(target_dir);

        std::vector<std::string> options
            = {"--cart", "rom", "--rom", dir_.filePath("cart.ngp").toStdString(), "--id", "98:AB"};
        for (const QString& option : row.options)
            options.push_back(option.toStdString());
        EmulatorMount reader(options);
        QVERIFY2(reader.mounted(), reader.error().c_str());
        Session session;
        session.set_device_dir(reader.root());
        session.set_lock_folder(dir_.path());
        ReaderLock other_job(ReaderLock::file_for(dir_.path(), reader.root()));
        if (row.reader_in_use)
            QCOMPARE(other_job.take(), ReaderLock::Outcome::taken);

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
        if (row.target == Target::replaces_file || row.target == Target::full_fs)
            QCOMPARE(read_file(target), precious);
        if (row.target == Target::is_directory)
            QVERIFY(QFileInfo(target).isDir());
        if (row.target == Target::missing_folder)
            QVERIFY(!QFileInfo::exists(target));
    }

private:
    QTemporaryDir dir_;
    QByteArray cartridge_;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!EmulatorMount::available())
        return 77;
    DumpFaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dump_faults.moc"
