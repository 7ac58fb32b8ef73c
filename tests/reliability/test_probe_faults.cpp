// Every job that talks to the cartridge against the ways its chips' state can be hidden from a
// probe that takes one answer for it: a chip still erasing when the job begins, a chip's ID-mode
// command lost once or every time, a chip that protects blocks. Each run ends with the right
// result or an honest failure that names the chip; a failure and a refusal erase nothing and
// write nothing; a dump holds the whole cartridge or is not made.
#include "cart/ngf_file.h"
#include "cart_images.h"
#include "device/flash_ops.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "fault_support.h"
#include "job_record.h"
#include "jobs/dump_job.h"
#include "jobs/flash_job.h"
#include "jobs/info_job.h"
#include "jobs/save_backup_job.h"
#include "jobs/save_restore_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int cart_size = 0x400000;
constexpr int image_size = 0x20000;  // the file Flash writes: the first two sectors
// A sector of chip 1 that holds no saves: the erase a stopped job left running.
constexpr std::uint32_t erasing_sector = 0x210000;

enum class Verb { info, dump, flash, backup, restore };
const Verb every_job[] = {Verb::info, Verb::dump, Verb::flash, Verb::backup, Verb::restore};

const char* name_of(Verb job)
{
    switch (job) {
    case Verb::info: return "info";
    case Verb::dump: return "dump";
    case Verb::flash: return "flash";
    case Verb::backup: return "save-backup";
    case Verb::restore: return "save-restore";
    }
    return "";
}

enum class Expect {
    right,         // the job does its job, and its result is checked
    chip_unheard,  // it fails, naming the chip that did not answer
    refused,       // Flash refuses a cartridge sold with its game; the others do their job
};

struct Row {
    const char* name;
    QStringList options;    // the emulator's, beside the flash cartridge
    bool erasing_at_start;  // a sector erase still runs when the job begins
    Expect expect;
    int chip = -1;                // the chip a failure names
    QString refusal = QString();  // Flash's line for a cartridge sold with its game
};

const QString sold = QStringLiteral(
    "This cartridge was sold with its game: its flash chips protect %1, which no flash can "
    "change. Nothing was erased or written.");

const Row rows[] = {
    {"a chip still erasing", {"--erase-ms-per-sector", "1500"}, true, Expect::right},
    {"chip 0's ID-mode command lost once", {"--lose-id-mode", "0:1"}, false, Expect::right},
    {"chip 1's ID-mode command lost twice", {"--lose-id-mode", "1:2"}, false, Expect::right},
    {"chip 0's ID-mode commands all lost", {"--lose-id-mode", "0"}, false, Expect::chip_unheard, 0},
    {"chip 1's ID-mode commands all lost", {"--lose-id-mode", "1"}, false, Expect::chip_unheard, 1},
    {"chip 0 protects a block",
     {"--protect", "1E0000"},
     false,
     Expect::refused,
     -1,
     sold.arg("1 block")},
    {"chip 1 protects a block",
     {"--protect", "3E0000"},
     false,
     Expect::refused,
     -1,
     sold.arg("1 block")},
    {"both chips protect blocks",
     {"--protect", "0-10000,3E0000"},
     false,
     Expect::refused,
     -1,
     sold.arg("3 blocks")},
};

// The restore's file: a record in a save block of each chip.
const QList<QPair<std::uint32_t, QByteArray>> records
    = {{0x1FA000, QByteArray(0x40, 'A')}, {0x3FC000, QByteArray(0x40, 'B')}};

QByteArray ngf_of_records()
{
    std::vector<SaveRecord> list;
    for (const auto& r : records)
        list.push_back({console_address(r.first),
                        std::vector<std::uint8_t>(r.second.begin(), r.second.end())});
    const std::vector<std::uint8_t> bytes = build_ngf(list);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// Starts the erase of `sector` and returns at once, as a job stopped in its wait leaves it.
bool start_an_erase(const std::string& root, std::uint32_t sector)
{
    ReaderLink link(os_platform());
    if (!link.use_device_at(root, "NGP").found())
        return false;
    std::array<BusCycle, sector_erase_cycles.size()> cycles = sector_erase_cycles;
    cycles.back().address = sector - chip1_base;
    return send_cycles(link, chip1_base, cycles);
}

bool has_line_starting(const QStringList& lines, const QString& start)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&start](const QString& line) { return line.startsWith(start); });
}

}  // namespace

class ProbeFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        cartridge_ = make_image(cart_size, 0x4242, 0x10, "PROBEFAULTS");
        QVERIFY(write_file(dir_.filePath("cart.bin"), cartridge_));
        image_ = make_image(image_size, 0x4343, 0x10, "NEWBUILD");
        QVERIFY(write_file(dir_.filePath("image.ngp"), image_));
        QVERIFY(write_file(dir_.filePath("saves.ngf"), ngf_of_records()));
    }

    void faults_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("job");
        for (std::size_t r = 0; r < std::size(rows); ++r)
            for (Verb job : every_job)
                QTest::addRow("%s, %s", rows[r].name, name_of(job)) << int(r) << int(job);
    }

    void faults()
    {
        QFETCH(int, row);
        QFETCH(int, job);
        const Row& fault = rows[row];
        const Verb kind = Verb(job);

        const QString saved = dir_.filePath("saved.bin");
        QFile::remove(saved);
        const QString target = dir_.filePath(kind == Verb::dump ? "dump.ngp" : "backup.ngf");
        QFile::remove(target);
        std::vector<std::string> options = {"--cart", "flash",
                                            "--rom",  dir_.filePath("cart.bin").toStdString(),
                                            "--save", saved.toStdString()};
        for (const QString& option : fault.options)
            options.push_back(option.toStdString());
        EmulatorMount reader(options);
        QVERIFY2(reader.mounted(), reader.error().c_str());
        QByteArray before = cartridge_;
        if (fault.erasing_at_start) {
            QVERIFY(start_an_erase(reader.root(), erasing_sector));
            before.replace(int(erasing_sector), 0x10000, QByteArray(0x10000, char(0xFF)));
        }

        Session session{os_platform()};
        session.set_device_dir(reader.root());
        session.set_vault_folder(dir_.filePath("vault"));
        JobRecord record = run_job(make(kind, session, target));
        drop_reader_line(record, QString::fromStdString(reader.root()));
        const std::vector<LogLine> erases = reader.log("erase");
        QCOMPARE(reader.stop(), 0);
        const QByteArray after = read_file(saved);
        QVERIFY(record.done);
        const QString lines = record.lines.join(" | ");

        if (fault.erasing_at_start)
            QVERIFY2(record.lines.contains("A flash chip was still erasing when the job began (an "
                                           "earlier job was stopped during an erase); it was "
                                           "waited for and reset."),
                     qPrintable(lines));
        const bool refused = fault.expect == Expect::refused && kind == Verb::flash;
        if (fault.expect == Expect::chip_unheard || refused) {
            QCOMPARE(record.results, QList<int>{0});
            const QString why = refused
                ? fault.refusal
                : QString("Flash chip %1 (at %2) did not answer the ID probe after 3 tries")
                      .arg(fault.chip)
                      .arg(fault.chip == 1 ? "0x200000" : "0x000000");
            QVERIFY2(has_line_starting(record.lines, why), qPrintable(lines));
            // Nothing erased, nothing written, no file made.
            QCOMPARE(erases.size() - (fault.erasing_at_start ? 1u : 0u), std::size_t(0));
            QCOMPARE(after, before);
            QVERIFY(!QFile::exists(target));
            QCOMPARE(record.last.map.empty(), true);
            return;
        }
        QVERIFY2(record.results == QList<int>{1}, qPrintable(lines));
        check_result(kind, record, before, after, target);
    }

private:
    harvell::Job* make(Verb kind, Session& session, const QString& target)
    {
        switch (kind) {
        case Verb::info: return new InfoJob(session);
        case Verb::dump: return new DumpJob(session, target);
        case Verb::flash:
            return new FlashJob(session, dir_.filePath("image.ngp"), FlashOptions{true, false});
        case Verb::backup: return new SaveBackupJob(session, target);
        case Verb::restore: return new SaveRestoreJob(session, dir_.filePath("saves.ngf"));
        }
        return nullptr;
    }

    // What a job that did its job leaves: the report, the file, the cartridge.
    void check_result(Verb kind, const JobRecord& record, const QByteArray& before,
                      const QByteArray& after, const QString& target)
    {
        switch (kind) {
        case Verb::info:
            // Both chips were heard: the map holds both.
            QCOMPARE(record.last.map.chips.size(), std::size_t(2));
            QVERIFY(record.lines.last().startsWith("Save blocks: "));
            QCOMPARE(after, before);
            return;
        case Verb::dump:
            QCOMPARE(read_file(target), before);  // the whole 4 MiB, after the erase
            QCOMPARE(after, before);
            return;
        case Verb::flash:
            QCOMPARE(after.left(image_size), image_);
            QCOMPARE(after.mid(image_size), before.mid(image_size));
            return;
        case Verb::backup: {
            const QByteArray file = read_file(target);
            const NgfParse parse = parse_ngf(reinterpret_cast<const std::uint8_t*>(file.data()),
                                             std::size_t(file.size()));
            QCOMPARE(int(parse.problem), int(NgfProblem::none));
            for (const SaveRecord& r : parse.records) {
                const int at = int(*cartridge_address(r.address));
                QCOMPARE(
                    QByteArray(reinterpret_cast<const char*>(r.bytes.data()), int(r.bytes.size())),
                    before.mid(at, int(r.bytes.size())));
            }
            QCOMPARE(after, before);
            return;
        }
        case Verb::restore: {
            QByteArray expected = before;
            for (const auto& r : records)
                expected.replace(int(r.first), r.second.size(), r.second);
            QCOMPARE(after, expected);
            return;
        }
        }
    }

    QTemporaryDir dir_;
    QByteArray cartridge_;
    QByteArray image_;
};

HARVELL_EMULATOR_TEST_MAIN(ProbeFaultsTest)

#include "test_probe_faults.moc"
