// Info, Dump and Flash on a session over the fake platform: no FUSE and no emulator, so this also
// runs where the emulator cannot. The reader is a removable drive "R:" labelled NGP, whose files
// the test lays out: the status file with the firmware string and the cartridge data file. A
// fake flash cartridge shows its ID bytes there while its chip is in ID mode.
#include "cart_images.h"
#include "device/flash_data.h"
#include "fake_platform.h"
#include "i18n/language.h"
#include "job_record.h"
#include "jobs/dump_job.h"
#include "jobs/flash_job.h"
#include "jobs/info_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int kib = 1024;
constexpr int mib = 0x100000;
constexpr int thread_bound_ms = 20000;  // only a job whose thread never ends reaches it
const std::string drive_root = "R:";
const std::string status_path = "R:/V-DRIVER.DMP";
const std::string cartridge_path = "R:/DUMP.ROM";
const QString reader_line = "Reader: NGP-FAKE 1.0 at R:";

Bytes bytes_of(const QByteArray& data)
{
    return Bytes(data.cbegin(), data.cend());
}

// The blocks of one command file as "code address value" words, as the emulator logs them.
QStringList decoded(const Bytes& file)
{
    QStringList blocks;
    for (std::size_t at = 0; at + 512 <= file.size(); at += 512) {
        const std::uint8_t* block = file.data() + at;
        const unsigned code = unsigned(block[1]) | unsigned(block[2]) << 8;
        const unsigned address
            = unsigned(block[3]) | unsigned(block[4]) << 8 | unsigned(block[5]) << 16;
        blocks << QString("%1 %2 %3")
                      .arg(code, 4, 16, QLatin1Char('0'))
                      .arg(address, 6, 16, QLatin1Char('0'))
                      .arg(unsigned(block[6]), 2, 16, QLatin1Char('0'))
                      .toUpper();
    }
    return blocks;
}

// A reader with a cartridge: a game cartridge shows `cartridge` whatever it is sent; a flash
// cartridge (with `id`) has two chips, each of which shows the ID bytes at each of its blocks'
// start, and no block protected, from the command file that ends with its ID-mode write until
// the one that ends with its reset write.
class FakeReader {
public:
    explicit FakeReader(const QByteArray& cartridge, std::optional<FlashId> id = std::nullopt)
        : cartridge_(bytes_of(cartridge))
    {
        // The reader's data file spans the whole address space; nothing drives the rest.
        cartridge_.resize(std::max<std::size_t>(cartridge_.size(), 4 * mib), 0xFF);
        platform.drive_list.push_back({drive_root, DriveType::Removable, "NGP"});
        platform.files[status_path] = status_file_with_firmware("NGP-FAKE 1.0");
        platform.files[cartridge_path] = cartridge_;
        if (!id)
            return;
        id_ = *id;
        platform.on_command = [this](FakePlatform& p, const Bytes& file) {
            for (const QString& block : decoded(file)) {
                for (int chip = 0; chip < 2; ++chip) {
                    const QString at = chip == 0 ? "005555" : "205555";
                    if (block == "0208 " + at + " 90")
                        in_id_mode_[chip] = true;
                    if (block == "0208 " + at + " F0")
                        in_id_mode_[chip] = false;
                }
            }
            p.files[cartridge_path] = view();
        };
    }

    // Every command file the reader got, decoded.
    QList<QStringList> commands() const
    {
        QList<QStringList> files;
        for (const Bytes& file : platform.command_files())
            files << decoded(file);
        return files;
    }

    FakePlatform platform;
    Session session{platform};

private:
    Bytes view() const
    {
        Bytes shown = cartridge_;
        for (std::size_t chip = 0; chip < 2; ++chip) {
            if (!in_id_mode_[chip])
                continue;
            // Every block starts on an 8 KiB boundary.
            for (std::size_t at = chip * 2 * mib; at < (chip + 1) * 2 * mib; at += 8 * kib) {
                shown[at] = id_.maker;
                shown[at + 1] = id_.device;
                shown[at + 2] = 0;
                shown[at + 3] = id_.type;
            }
        }
        return shown;
    }

    Bytes cartridge_;
    FlashId id_;
    bool in_id_mode_[2] = {false, false};
};

// What every job sends first to learn a cartridge: prepare; two reads of a byte at each chip
// (a chip still erasing shows it in them); a reset of each; then each chip's ID-mode command,
// followed by its reset, which leaves it in read mode.
const QList<QStringList> cartridge_probe = {
    {"0108 000000 00"},
    {"0308 000000 00"},
    {"0308 000000 00"},
    {"0308 200000 00"},
    {"0308 200000 00"},
    {"0208 005555 AA", "0208 002AAA 55", "0208 005555 F0"},
    {"0208 205555 AA", "0208 202AAA 55", "0208 205555 F0"},
    {"0208 005555 AA", "0208 002AAA 55", "0208 005555 90"},
    {"0208 005555 AA", "0208 002AAA 55", "0208 005555 F0"},
    {"0208 205555 AA", "0208 202AAA 55", "0208 205555 90"},
    {"0208 205555 AA", "0208 202AAA 55", "0208 205555 F0"},
};

enum class JobKind { info, dump, flash };

// Where the jobs looked for a reader and found none.
enum class NoReader {
    no_drive,
    named_folder,  // named as --device does, instead of scanned
    short_record,  // a drive labelled NGP whose status file ends inside the firmware record
    refused_open,  // a drive labelled NGP whose status file the OS will not open
};

}  // namespace

Q_DECLARE_METATYPE(JobKind)
Q_DECLARE_METATYPE(NoReader)

class JobsOfflineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void no_reader_data();
    void no_reader();
    void flash_refuses_rom_files_data();
    void flash_refuses_rom_files();
    void flash_writes_a_rom_file_that_fits();
    void dump_saves_the_whole_cartridge_data();
    void dump_saves_the_whole_cartridge();
    void dump_into_a_missing_folder();
    void thread_ends_while_its_starter_waits();
    void every_spelling_of_a_drive_is_one_lock();

private:
    QTemporaryDir dir_;
    QByteArray catalogued_;  // "3D Engine V2 (PD)", 32 KiB by the catalogue
    QByteArray unknown_;     // 512 KiB that no catalogue row knows
};

void JobsOfflineTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    catalogued_ = make_image(32 * kib, 0, 0x10, "3DENGINE");
    force_crc(catalogued_, 1024, 0x3F0, 0x9D8F5B73);
    unknown_ = make_image(mib / 2, 0, 0x10, "UNKNOWN");
    QVERIFY(write_file(dir_.filePath("rom.ngp"), make_image(128 * kib, 0, 0x10, "FLASHTEST")));
    QVERIFY(write_file(dir_.filePath("empty.ngp"), QByteArray()));
    QVERIFY(write_file(dir_.filePath("over.ngp"), make_image(4 * mib + 1, 0, 0x10, "HUGE")));
    QVERIFY(QDir().mkpath(dir_.filePath("folder.ngp")));
#ifdef Q_OS_UNIX
    QVERIFY(::mkfifo(QFile::encodeName(dir_.filePath("fifo.ngp")).constData(), 0600) == 0);
#endif
}

void JobsOfflineTest::no_reader_data()
{
    QTest::addColumn<JobKind>("kind");
    QTest::addColumn<NoReader>("where");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("detail");

    const struct {
        NoReader where;
        const char* name;
        QString detail;
    } places[] = {
        {NoReader::no_drive, "no drive", "No removable drive was found."},
        {NoReader::named_folder, "named folder without a reader",
         "Drive examined: " + QDir::toNativeSeparators(dir_.filePath("not_a_reader"))
             + " (status file V-DRIVER.DMP unreadable)."},
        {NoReader::short_record, "firmware record cut short",
         "Drive examined: R: (status file V-DRIVER.DMP unreadable: 100 of the 1024 bytes of its "
         "firmware record came back)."},
        {NoReader::refused_open, "status file refused",
         "Drive examined: R: (status file V-DRIVER.DMP unreadable: Permission denied)."},
    };
    for (const auto& place : places) {
        QTest::addRow("Info, %s", place.name)
            << JobKind::info << place.where << "Can not found device." << place.detail;
        QTest::addRow("Dump, %s", place.name)
            << JobKind::dump << place.where << "Can not open device." << place.detail;
        QTest::addRow("Flash, %s", place.name)
            << JobKind::flash << place.where << "Can not open device." << place.detail;
    }
}

// Each job says so in its line and one line of detail, fails, reports no progress and sends
// nothing.
void JobsOfflineTest::no_reader()
{
    QFETCH(JobKind, kind);
    QFETCH(NoReader, where);
    QFETCH(QString, line);
    QFETCH(QString, detail);

    FakePlatform platform;
    Session session(platform);
    switch (where) {
    case NoReader::no_drive: break;
    case NoReader::named_folder:
        QVERIFY(QDir().mkpath(dir_.filePath("not_a_reader")));
        session.set_device_dir(dir_.filePath("not_a_reader").toStdString());
        break;
    case NoReader::short_record:
        platform.drive_list.push_back({drive_root, DriveType::Removable, "NGP"});
        platform.files[status_path] = Bytes(0x8000 + 100, 'N');
        break;
    case NoReader::refused_open:
        platform.drive_list.push_back({drive_root, DriveType::Removable, "NGP"});
        platform.open_error = "Permission denied";
        break;
    }
    const QString target = dir_.filePath("no_reader.ngp");
    JobRecord record;
    switch (kind) {
    case JobKind::info: {
        record = run_job(new InfoJob(session));
        QCOMPARE(record.results, QList<int>{0});
        break;
    }
    case JobKind::dump: record = run_job(new DumpJob(session, target)); break;
    case JobKind::flash:
        record = run_job(new FlashJob(session, dir_.filePath("rom.ngp"), FlashOptions{true}));
        break;
    }
    QVERIFY(record.done);
    QCOMPARE(record.lines, (QStringList{line, detail}));
    QCOMPARE(record.results, QList<int>{0});
    QVERIFY(record.progress.isEmpty());
    QVERIFY(platform.writes.empty());
    QVERIFY(!QFile::exists(target));
}

void JobsOfflineTest::flash_refuses_rom_files_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("detail");  // the line after "open rom file error."

    const auto named = [](const QString& path) { return QDir::toNativeSeparators(path); };
    const QString missing = dir_.filePath("missing.ngp");
    const QString empty = dir_.filePath("empty.ngp");
    const QString folder = dir_.filePath("folder.ngp");
    const QString fifo = dir_.filePath("fifo.ngp");
    QTest::newRow("missing") << missing << "The file " + named(missing) + " does not exist.";
    QTest::newRow("empty") << empty << "The file " + named(empty) + " is empty.";
    QTest::newRow("directory") << folder << named(folder) + " is a folder, not a ROM file.";
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading waits for a writer: the job would hang, silent.
    QTest::newRow("FIFO") << fifo
                          << named(fifo) + " is not a regular file (a device, a pipe or a socket).";
    QTest::newRow("device node")
        << "/dev/zero"
        << "/dev/zero is not a regular file (a device, a pipe or a socket).";
#endif
    QTest::newRow("over 4 MiB") << dir_.filePath("over.ngp")
                                << "The ROM file is larger than 4194304 bytes, the most a "
                                   "cartridge holds. Nothing was erased or written.";
}

// The file is refused before the reader is looked for: nothing on the drive is read or
// written, not even the firmware string.
void JobsOfflineTest::flash_refuses_rom_files()
{
    QFETCH(QString, file);
    QFETCH(QString, detail);

    FakeReader reader(catalogued_, FlashId{0x98, 0x2F, 0x85});
    const JobRecord record = run_job(new FlashJob(reader.session, file, FlashOptions{true}));
    QVERIFY(record.done);
    QCOMPARE(record.lines, (QStringList{"open rom file error.", detail}));
    QCOMPARE(record.results, QList<int>{0});
    QVERIFY(record.progress.isEmpty());
    QCOMPARE(reader.platform.read_files, std::vector<std::string>{});
    QCOMPARE(reader.commands(), QList<QStringList>{});
}

// The same cartridge takes a file that fits: the refusals above are the file's, not the fake's.
void JobsOfflineTest::flash_writes_a_rom_file_that_fits()
{
    FakeReader reader(catalogued_, FlashId{0x98, 0x2F, 0x85});
    const QString file = dir_.filePath("rom.ngp");
    const JobRecord record = run_job(new FlashJob(reader.session, file, FlashOptions{false, true}));
    QVERIFY(record.done);
    QCOMPARE(record.results, QList<int>{1});
    QCOMPARE(record.lines.mid(0, 5),
             (QStringList{reader_line, "Flashing cartridge,please wait ...", "FILE: " + file,
                          "SIZE: 128KB", "Cartridge is not empty,please wait erase..."}));
    const QList<QStringList> commands = reader.commands();
    QCOMPARE(commands.mid(0, cartridge_probe.size()), cartridge_probe);
    int write_data_files = 0;
    for (const QStringList& command : commands)
        write_data_files += command.first().startsWith("0408 ");
    QCOMPARE(write_data_files, 2);  // two 64 KiB chunks
}

void JobsOfflineTest::dump_saves_the_whole_cartridge_data()
{
    QTest::addColumn<QByteArray>("cartridge");
    QTest::addColumn<bool>("flash");  // a flash cartridge of one 512 KiB chip (ID 98:AB)
    QTest::addColumn<QString>("size_line");

    QTest::newRow("size from the catalogue")
        << catalogued_ << false << "Cartridge size: 32 KiB, from the game catalogue.";
    QTest::newRow("size from the flash chip IDs")
        << unknown_ << true << "Cartridge size: 512 KiB, from the flash chip IDs.";
}

void JobsOfflineTest::dump_saves_the_whole_cartridge()
{
    QFETCH(QByteArray, cartridge);
    QFETCH(bool, flash);
    QFETCH(QString, size_line);

    FakeReader reader(cartridge,
                      flash ? std::optional<FlashId>(FlashId{0x98, 0xAB, 0x85}) : std::nullopt);
    QTemporaryDir folder(dir_.filePath("dump-XXXXXX"));
    QVERIFY(folder.isValid());
    const QString target = folder.filePath("game.ngp");
    const JobRecord record = run_job(new DumpJob(reader.session, target));
    QVERIFY(record.done);
    QCOMPARE(record.results, QList<int>{1});
    // Then the hash line and the known-dump verdicts (tests/jobs/test_known_dump_lines.cpp),
    // and the file it saved, by its whole path.
    QCOMPARE(record.lines.size(), 8);
    QCOMPARE(record.lines.at(0), reader_line);
    QCOMPARE(record.lines.at(1), size_line);
    QCOMPARE(record.lines.at(2), QStringLiteral("Dump rom success!"));
    QVERIFY2(record.lines.at(3).startsWith("CRC-32 "), qPrintable(record.lines.at(3)));
    QCOMPARE(record.lines.at(7), "Saved as " + QDir::toNativeSeparators(target));
    QCOMPARE(record.last.saved_file, target);
    QCOMPARE(record.progress.last(), qMakePair(100, 100));
    const QByteArray saved = read_file(target);
    QCOMPARE(saved.size(), cartridge.size());
    QVERIFY2(saved == cartridge, "saved bytes differ from the cartridge's");
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"game.ngp"});
}

// A target in a folder that does not exist is refused before the reader is looked for: nothing
// on the drive is read or written, and no file (nor a temporary one) is left behind.
void JobsOfflineTest::dump_into_a_missing_folder()
{
    FakeReader reader(catalogued_);
    QTemporaryDir folder(dir_.filePath("dump-XXXXXX"));
    QVERIFY(folder.isValid());
    const QString target = folder.filePath("no such folder/game.ngp");
    const JobRecord record = run_job(new DumpJob(reader.session, target));
    QVERIFY(record.done);
    QCOMPARE(record.results, QList<int>{0});
    QCOMPARE(record.lines.size(), 2);
    QCOMPARE(record.lines.at(0), QStringLiteral("Dump rom fail!"));
    QVERIFY2(record.lines.at(1).startsWith("Can not save " + QDir::toNativeSeparators(target)),
             qPrintable(record.lines.at(1)));
    QCOMPARE(reader.platform.read_files, std::vector<std::string>{});
    QCOMPARE(reader.commands(), QList<QStringList>{});
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

// Closing the window asks the job to stop and then waits for its thread without running the
// window's event loop (MainWindow::finish_jobs): a job that is done must end its thread by itself,
// or the window reports a job that never ended and the program exits with a failure.
void JobsOfflineTest::thread_ends_while_its_starter_waits()
{
    FakePlatform platform;
    Session session(platform);
    const QPointer<QThread> thread
        = start_job(new DumpJob(session, dir_.filePath("never_written.ngp")));
    QVERIFY(!thread.isNull());
    thread->requestInterruption();
    const bool ended = thread->wait(QDeadlineTimer(thread_bound_ms));
    // Let the thread and the job delete themselves.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(ended, "the job's thread did not end while the thread that started it waited");
}

// Every way of writing the same drive is the same lock, so that two processes that name the
// reader differently still exclude each other; another drive is another lock. The lock is the
// OS's, on the reader's own status file: nothing is made beside it.
void JobsOfflineTest::every_spelling_of_a_drive_is_one_lock()
{
    const QString drive = dir_.filePath("drive");
    QVERIFY(QDir().mkpath(drive));
    QVERIFY(QDir().mkpath(dir_.filePath("other")));
    QVERIFY(write_file(dir_.filePath("drive/V-DRIVER.DMP"), QByteArray(1024, 0)));
    QVERIFY(write_file(dir_.filePath("other/V-DRIVER.DMP"), QByteArray(1024, 0)));
    QStringList spellings{drive + "/", dir_.filePath("other/../drive"), dir_.filePath("./drive")};
#ifdef Q_OS_UNIX
    // On Windows QFile::link makes a shortcut file, which is not a way to name a folder.
    QFile::remove(dir_.filePath("link"));
    QVERIFY(QFile::link(drive, dir_.filePath("link")));
    spellings << dir_.filePath("link");
#endif
    Platform& platform = harvell::test::os_platform();
    auto lock_at = [&platform](const QString& root) {
        return platform.lock_file(platform.join(root.toStdString(), status_file_name));
    };
    const LockAttempt held = lock_at(drive);
    QVERIFY2(held.lock, held.error.c_str());
    for (const QString& spelling : spellings)
        QVERIFY2(lock_at(spelling).in_use, qPrintable(spelling));
    QVERIFY(lock_at(dir_.filePath("other")).lock);
    QCOMPARE(QDir(drive).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"V-DRIVER.DMP"});
}

int main(int argc, char** argv)
{
    use_own_data_folder();
    QCoreApplication app(argc, argv);
    // English, with its plural forms, whatever the system's language.
    const harvell::Translation english(QStringLiteral("en"));
    JobsOfflineTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_jobs_offline.moc"
