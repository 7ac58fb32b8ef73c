// One job at a time per reader. A job that finds the reader in use by another job (of this
// process or another) says so in one line and sends the reader nothing; the lock goes with the
// job that held it, and a lock left by a process that no longer exists does not count.
#include "cart_images.h"
#include "emulated_reader.h"
#include "job_record.h"
#include "jobs/dump_job.h"
#include "jobs/flash_job.h"
#include "jobs/info_job.h"
#include "jobs/reader_lock.h"
#include "jobs/session.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace harvell;
using namespace harvell::test;

namespace {

// Run as `test_reader_lock --take-lock-and-vanish FILE`, this program takes the lock FILE and
// ends without letting it go, as a killed or crashed Harvell would.
constexpr const char* vanish_option = "--take-lock-and-vanish";

enum class JobKind { info, dump, flash };

int command_files(const EmulatedReader& reader)
{
    return int(reader.log().filter(QRegularExpression("^cmd ")).size());
}

QString in_use_line(qint64 process)
{
    return QStringLiteral("The reader is in use by another Harvell (process %1).").arg(process);
}

}  // namespace

Q_DECLARE_METATYPE(JobKind)

class ReaderLockTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void second_job_is_refused_data();
    void second_job_is_refused();
    void lock_of_a_vanished_process_does_not_block();

private:
    // A session on `reader` whose lock files live in this test's folder.
    std::unique_ptr<Session> session_on(const EmulatedReader& reader);
    // Runs a job of `kind` in the calling thread; its lines.
    QStringList run_here(JobKind kind, Session& session, bool* succeeded);

    QTemporaryDir dir_;
};

void ReaderLockTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(write_file(dir_.filePath("cart.bin"), make_image(0x80000, 0, 0x10, "LOCKTEST")));
    QVERIFY(write_file(dir_.filePath("rom.ngp"), make_image(0x20000, 0, 0x10, "FLASHME")));
}

std::unique_ptr<Session> ReaderLockTest::session_on(const EmulatedReader& reader)
{
    auto session = std::make_unique<Session>();
    session->set_device_dir(reader.root().toStdString());
    session->set_lock_folder(dir_.path());
    return session;
}

QStringList ReaderLockTest::run_here(JobKind kind, Session& session, bool* succeeded)
{
    std::unique_ptr<Job> job;
    switch (kind) {
    case JobKind::info: job = std::make_unique<InfoJob>(session); break;
    case JobKind::dump:
        job = std::make_unique<DumpJob>(session, dir_.filePath("second.ngp"));
        break;
    case JobKind::flash:
        job = std::make_unique<FlashJob>(session, dir_.filePath("rom.ngp"), FlashOptions{true});
        break;
    }
    QStringList lines;
    // Made and run in this thread: its signals arrive at once.
    QObject::connect(job.get(), &Job::line_reported,
                     [&lines](const QString& line) { lines << line; });
    QObject::connect(job.get(), &Job::finished,
                     [succeeded](const JobResult& result) { *succeeded = result.succeeded; });
    job->execute();
    return lines;
}

void ReaderLockTest::second_job_is_refused_data()
{
    QTest::addColumn<JobKind>("second");
    QTest::newRow("Info") << JobKind::info;
    QTest::newRow("Dump") << JobKind::dump;
    QTest::newRow("Flash") << JobKind::flash;
}

// A dump is under way when a second session starts a job on the same reader: it is refused
// with the one line naming this process, no command file reaches the reader meanwhile, and the
// dump completes. Once the dump is over the reader is free again.
void ReaderLockTest::second_job_is_refused()
{
    QFETCH(JobKind, second);
    EmulatedReader reader(
        {"--cart", "flash", "--rom", dir_.filePath("cart.bin"), "--firmware", "NGP-EMU"});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const auto first = session_on(reader);
    const auto other = session_on(reader);

    bool tried = false;
    QStringList refused;
    bool refused_result = true;
    int commands_before = -1;
    int commands_after = -1;
    const JobRecord dump
        = run_job(new DumpJob(*first, dir_.filePath("first.ngp")), [&](int, int, const auto&) {
              if (tried)
                  return;
              tried = true;
              commands_before = command_files(reader);
              refused = run_here(second, *other, &refused_result);
              commands_after = command_files(reader);
          });

    QVERIFY(dump.done);
    QCOMPARE(dump.results, QList<int>{1});
    QVERIFY(tried);
    QCOMPARE(refused, QStringList{in_use_line(QCoreApplication::applicationPid())});
    QVERIFY(!refused_result);
    QVERIFY(commands_before > 0);
    QCOMPARE(commands_after, commands_before);
    QVERIFY(!QFile::exists(dir_.filePath("second.ngp")));

    bool free_result = false;
    const QStringList free_lines = run_here(JobKind::info, *other, &free_result);
    QVERIFY(free_result);
    QCOMPARE(free_lines.value(0), "Reader: NGP-EMU at " + reader.root());
    QCOMPARE(reader.stop(), 0);
}

// The lock file of a process that is gone stays behind; the next job takes the reader all the
// same and removes the file when it ends.
void ReaderLockTest::lock_of_a_vanished_process_does_not_block()
{
    EmulatedReader reader({"--cart", "flash", "--rom", dir_.filePath("cart.bin")});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const auto session = session_on(reader);
    const QString lock_file = ReaderLock::file_for(dir_.path(), reader.root().toStdString());

    QProcess vanishing;
    vanishing.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(vanish_option), lock_file});
    QVERIFY(vanishing.waitForFinished(60000));
    QCOMPARE(vanishing.exitCode(), 0);
    QVERIFY(QFile::exists(lock_file));

    const JobRecord record = run_job(new InfoJob(*session));
    QVERIFY(record.done);
    QCOMPARE(record.results, QList<int>{1});
    QVERIFY2(record.lines.value(0).startsWith("Reader: "), qPrintable(record.lines.join(" | ")));
    QVERIFY(!QFile::exists(lock_file));
    QCOMPARE(reader.stop(), 0);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], vanish_option) == 0) {
        ReaderLock lock(QString::fromLocal8Bit(argv[2]));
        if (lock.take() != ReaderLock::Outcome::taken)
            return 1;
        std::_Exit(0);  // no destructor: the lock file stays
    }
    if (!fuse_available())
        return 77;
    ReaderLockTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_reader_lock.moc"
