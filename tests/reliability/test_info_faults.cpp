// The Info job against every fault of the reader. Each row ends with exactly one outcome and a
// line that says what was found or why nothing was; only a complete report has the outcome that
// the front ends close with their rule.
#include "cart_images.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "fault_support.h"
#include "job_record.h"
#include "jobs/info_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace harvell;
using namespace harvell::test;

namespace {

const QString flash_save_blocks
    = "Save blocks: 0x1F0000 32 KiB, 0x1F8000 8 KiB, 0x1FA000 8 KiB, 0x1FC000 16 KiB, "
      "0x3F0000 32 KiB, 0x3F8000 8 KiB, 0x3FA000 8 KiB, 0x3FC000 16 KiB";

struct Row {
    const char* name;
    QStringList options;  // the emulator's, beside the flash cartridge holding a game
    bool reported;
    QString last_line;           // the report's last line; {root}: the reader's drive
    bool reader_in_use = false;  // another job holds the reader's lock
    bool sends_nothing = false;  // no reader was taken: nothing reaches it
};

const Row rows[] = {
    // Gone after the ID-mode command file: the ID read finds nothing.
    {"reader unplugged mid-command",
     {"--unplug-after", "2"},
     false,
     "Can not Detected Cartridge info."},
    // Every second command file lost, the ID-mode commands among them: asked again, both chips
    // answer, and the flash cartridge's save blocks are found.
    {"command files dropped", {"--drop-every", "2"}, true, flash_save_blocks},
    {"short reads", {"--short-read-after", "1024"}, false, "Can not Detected Cartridge info."},
    {"status file unreadable",
     {"--status-unreadable"},
     false,
     "Drive examined: {root} (status file V-DRIVER.DMP unreadable: Input/output error).",
     false,
     true},
    {"firmware of another device",
     {"--firmware", "ngp-lower"},
     false,
     "Drive examined: {root} (firmware string \"ngp-lower\" is not a reader's).",
     false,
     true},
    {"reader in use by another job",
     {},
     false,
     "The reader is in use by another Harvell (process {pid}).",
     true,
     true},
    {"status replies unreadable", {"--reply-unreadable"}, true, flash_save_blocks},
    {"chip never ready", {"--never-ready"}, true, flash_save_blocks},
};

}  // namespace

class InfoFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(write_file(dir_.filePath("cart.bin"), make_image(0x10000, 0xFFF0, 0x10, "FAULTS")));
    }

    void faults_data() { add_fault_rows(rows); }

    void faults()
    {
        QFETCH(int, index);
        const Row& row = rows[index];

        std::vector<std::string> options
            = {"--cart", "flash", "--rom", dir_.filePath("cart.bin").toStdString()};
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

        const JobRecord record = run_job(new InfoJob(session));

        QVERIFY(record.done);
        QCOMPARE(record.results, QList<int>{row.reported});
        QVERIFY(!record.lines.isEmpty());
        QString last_line = row.last_line;
        last_line.replace("{root}", QString::fromStdString(reader.root()))
            .replace("{pid}", QString::number(QCoreApplication::applicationPid()));
        QCOMPARE(record.lines.last(), last_line);
        if (row.sends_nothing)
            QCOMPARE(reader.log("cmd").size(), std::size_t(0));  // the reader was sent nothing
    }

private:
    QTemporaryDir dir_;
};

HARVELL_EMULATOR_TEST_MAIN(InfoFaultsTest)

#include "test_info_faults.moc"
