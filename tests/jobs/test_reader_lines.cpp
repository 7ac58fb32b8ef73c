// Which reader a job used, and why no drive was taken when none was: the line after "Can not
// found device." names each drive examined and what was wrong with it, in the OS's words where
// a file would not be read; a job that finds a reader names its firmware and drive first.
#include "cart_images.h"
#include "emulated_reader.h"
#include "job_record.h"
#include "jobs/dump_job.h"
#include "jobs/info_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace harvell;
using namespace harvell::test;

namespace {

// The machine's own files with only the drives the test lists, so that a USB stick plugged
// into the machine that runs the test changes nothing.
class ListedDrivesOnly : public Platform {
public:
    std::vector<Drive> drives() override { return {}; }
    std::unique_ptr<RawReader> open_unbuffered(const std::string& path,
                                               std::uint32_t offset) override
    {
        return harvell::test::os_platform().open_unbuffered(path, offset);
    }
    std::string last_error_text() const override
    {
        return harvell::test::os_platform().last_error_text();
    }
    bool write_whole_file(const std::string& path, const std::uint8_t* data,
                          std::size_t length) override
    {
        return harvell::test::os_platform().write_whole_file(path, data, length);
    }
    LockAttempt lock_file(const std::string& path) override
    {
        return harvell::test::os_platform().lock_file(path);
    }
    std::string join(const std::string& root, const std::string& name) const override
    {
        return harvell::test::os_platform().join(root, name);
    }
    void sleep_ms(unsigned milliseconds) override
    {
        harvell::test::os_platform().sleep_ms(milliseconds);
    }
    std::uint64_t now_ms() override { return harvell::test::os_platform().now_ms(); }
};

// A drive the test lists: the emulator's mount (`reader` 0 or 1) under a label, or a folder of
// the test's own that holds no reader.
struct ListedDrive {
    int reader;  // -1: an empty folder
    DriveType type;
    const char* label;
};

struct Row {
    const char* name;
    QStringList first_options;  // the first emulator's, beside its cartridge
    std::vector<ListedDrive> drives;
    QStringList lines;  // {0}, {1}: the emulators' roots; {empty}: the empty folder
};

const QStringList with_cart = {"--cart", "flash", "--firmware", "NGP-EMU"};

const Row rows[] = {
    {"no drive", {}, {}, {"Can not found device.", "No removable drive was found."}},
    {"only a fixed drive",
     {},
     {{0, DriveType::Fixed, "NGP"}},
     {"Can not found device.", "No removable drive was found."}},
    {"label of another drive",
     {},
     {{0, DriveType::Removable, "USB STICK"}},
     {"Can not found device.", "Drive examined: {0} (label \"USB STICK\" is not a reader's)."}},
    {"no label",
     {},
     {{0, DriveType::Removable, ""}},
     {"Can not found device.", "Drive examined: {0} (no volume label)."}},
    {"firmware of another device",
     {"--firmware", "ngp-lower"},
     {{0, DriveType::Removable, "NGP"}},
     {"Can not found device.",
      "Drive examined: {0} (firmware string \"ngp-lower\" is not a reader's)."}},
    {"status file unreadable",
     {"--status-unreadable"},
     {{0, DriveType::Removable, "NGP"}},
     {"Can not found device.",
      "Drive examined: {0} (status file V-DRIVER.DMP unreadable: Input/output error)."}},
    {"folder without a reader",
     {},
     {{-1, DriveType::Removable, "NGP"}},
     {"Can not found device.",
      "Drive examined: {empty} (status file V-DRIVER.DMP unreadable: No such file or "
      "directory)."}},
    {"several drives, none a reader",
     {"--status-unreadable"},
     {{-1, DriveType::Removable, "KEYS"},
      {-1, DriveType::Fixed, "NGP"},
      {0, DriveType::Removable, "NGP"}},
     {"Can not found device.",
      "Drives examined: {empty} (label \"KEYS\" is not a reader's); {0} (status file "
      "V-DRIVER.DMP unreadable: Input/output error)."}},
    {"a reader", {}, {{0, DriveType::Removable, "NGP"}}, {"Reader: NGP-EMU at {0}"}},
    // With two readers the user learns which one was used: the first that qualifies.
    {"two readers, the second taken",
     {"--firmware", "GENERIC"},
     {{0, DriveType::Removable, "NGP"}, {1, DriveType::Removable, "NGP"}},
     {"Reader: GENERIC at {0}"}},
    {"two readers, the first refused",
     {"--firmware", "ngp-lower"},
     {{0, DriveType::Removable, "NGP"}, {1, DriveType::Removable, "NGP"}},
     {"Reader: NGP-OTHER at {1}"}},
};

}  // namespace

class ReaderLinesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(write_file(dir_.filePath("cart.bin"), make_image(0x10000, 0, 0x10, "LINES")));
        QVERIFY(QDir().mkpath(dir_.filePath("empty")));
    }

    void discovery_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(rows)); ++i)
            QTest::newRow(rows[i].name) << i;
    }

    // Info and Dump (Flash takes the same step) give the same lines for each row.
    void discovery()
    {
        QFETCH(int, index);
        const Row& row = rows[index];
        const QStringList cart = {"--rom", dir_.filePath("cart.bin")};
        EmulatedReader first(cart + with_cart + row.first_options);
        EmulatedReader second(cart + QStringList{"--cart", "flash", "--firmware", "NGP-OTHER"});
        QVERIFY2(first.mounted(), qPrintable(first.error()));
        QVERIFY2(second.mounted(), qPrintable(second.error()));
        const QString roots[] = {first.root(), second.root()};
        const QString empty = dir_.filePath("empty");

        ListedDrivesOnly platform;
        Session session(platform);
        std::vector<Drive> drives;
        for (const ListedDrive& listed : row.drives)
            drives.push_back({(listed.reader < 0 ? empty : roots[listed.reader]).toStdString(),
                              listed.type, listed.label});
        session.set_listed_drives(drives);

        QStringList expected;
        for (QString line : row.lines)
            expected
                << line.replace("{0}", roots[0]).replace("{1}", roots[1]).replace("{empty}", empty);

        const JobRecord info = run_job(new InfoJob(session));
        QVERIFY(info.done);
        QCOMPARE(info.lines.mid(0, expected.size()), expected);
        if (expected.value(0).startsWith("Reader: "))
            QCOMPARE(info.lines.count(expected.value(0)), 1);  // once per job
        else
            QCOMPARE(info.lines.size(), expected.size());

        const QString target = dir_.filePath("dump.ngp");
        QFile::remove(target);
        const JobRecord dump = run_job(new DumpJob(session, target));
        QVERIFY(dump.done);
        QStringList dump_expected = expected;
        if (!expected.value(0).startsWith("Reader: ")) {
            dump_expected[0] = "Can not open device.";
            QCOMPARE(dump.lines, dump_expected);
            QVERIFY(!QFile::exists(target));
        } else {
            QCOMPARE(dump.lines.mid(0, 1), dump_expected);
            QCOMPARE(dump.results, QList<int>{1});
        }
        QCOMPARE(first.stop(), 0);
        QCOMPARE(second.stop(), 0);
    }

private:
    QTemporaryDir dir_;
};

HARVELL_EMULATOR_TEST_MAIN(ReaderLinesTest)

#include "test_reader_lines.moc"
