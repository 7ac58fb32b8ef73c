// One job at a time per reader, for every process on the machine. A job that finds the reader in
// use by another job (of this process or another, of this user or another, whatever their
// temporary folders) says so in one line and sends the reader nothing; the lock goes with the job
// that held it, and with a process that was killed.
#include "cart_images.h"
#include "emulated_reader.h"
#include "job_record.h"
#include "jobs/dump_job.h"
#include "jobs/flash_job.h"
#include "jobs/info_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace harvell;
using namespace harvell::test;

namespace {

// Run as `test_reader_lock --hold ROOT`, this program takes the lock of the reader at ROOT as a
// job does, says "held" and keeps it until it is killed.
constexpr const char* hold_option = "--hold";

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
    void holder_in_another_process_data();
    void holder_in_another_process();

private:
    std::unique_ptr<Session> session_on(const EmulatedReader& reader);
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
    auto session = std::make_unique<Session>(harvell::test::os_platform());
    session->set_device_dir(reader.root().toStdString());
    session->set_vault_folder(dir_.filePath("vault"));
    return session;
}

void ReaderLockTest::second_job_is_refused_data()
{
    QTest::addColumn<JobKind>("second");
    QTest::newRow("Info") << JobKind::info;
    QTest::newRow("Dump") << JobKind::dump;
    QTest::newRow("Flash") << JobKind::flash;
}

// A dump is under way when a second session of this process starts a job on the same reader: it
// is refused with the one line naming this process, no command file reaches the reader
// meanwhile, and the dump completes. Once the dump is over the reader is free again.
void ReaderLockTest::second_job_is_refused()
{
    QFETCH(JobKind, second);
    EmulatedReader reader(
        {"--cart", "flash", "--rom", dir_.filePath("cart.bin"), "--firmware", "NGP-EMU"});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const auto first = session_on(reader);
    const auto other = session_on(reader);
    auto make_second = [&]() -> Job* {
        switch (second) {
        case JobKind::info: return new InfoJob(*other);
        case JobKind::dump: return new DumpJob(*other, dir_.filePath("second.ngp"));
        case JobKind::flash:
            return new FlashJob(*other, dir_.filePath("rom.ngp"), FlashOptions{true});
        }
        return nullptr;
    };

    bool tried = false;
    JobRecord refused;
    int commands_before = -1;
    int commands_after = -1;
    const JobRecord dump
        = run_job(new DumpJob(*first, dir_.filePath("first.ngp")), [&](int, int, const auto&) {
              if (tried)
                  return;
              tried = true;
              commands_before = command_files(reader);
              refused = run_job(make_second());
              commands_after = command_files(reader);
          });
    QVERIFY(tried);
    QCOMPARE(refused.results, QList<int>{0});
    QCOMPARE(refused.lines.last(), in_use_line(QCoreApplication::applicationPid()));
    QCOMPARE(commands_after, commands_before);
    QCOMPARE(dump.results, QList<int>{1});

    const JobRecord after = run_job(new InfoJob(*other));
    QCOMPARE(after.results, QList<int>{1});
    QCOMPARE(reader.stop(), 0);
}

void ReaderLockTest::holder_in_another_process_data()
{
    QTest::addColumn<QStringList>("wrapper");  // before the holder's own command line
    QTest::addColumn<QString>("tmpdir");       // its temporary folder; empty: as this one's
    QTest::newRow("same user, same temporary folder") << QStringList{} << QString();
    QTest::newRow("another temporary folder") << QStringList{} << "other-tmp";
    QTest::newRow("another user") << QStringList{"setpriv", "--reuid=65534", "--regid=65534",
                                                 "--clear-groups"}
                                  << "other-tmp";
}

// Another process holds the reader: a job here is refused, naming that process, and sends
// nothing. Killed without a chance to let go (SIGKILL), it holds nothing any more: the next job
// runs.
void ReaderLockTest::holder_in_another_process()
{
    QFETCH(QStringList, wrapper);
    QFETCH(QString, tmpdir);
    if (!wrapper.isEmpty()
        && (::geteuid() != 0 || QStandardPaths::findExecutable(wrapper[0]).isEmpty()))
        QSKIP("another user needs root and setpriv here");
    EmulatedReader reader({"--cart", "flash", "--rom", dir_.filePath("cart.bin"), "--allow-other"});
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    const auto session = session_on(reader);
    // Every user may reach the mount, as every user may reach a removable drive's.
    QVERIFY(
        QFile::setPermissions(QFileInfo(reader.root()).path(), QFileDevice::Permissions(0x7755)));

    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!tmpdir.isEmpty()) {
        QVERIFY(QDir(dir_.path()).mkpath(tmpdir));
        QFile::setPermissions(dir_.filePath(tmpdir), QFileDevice::Permissions(0x7777));
        env.insert("TMPDIR", dir_.filePath(tmpdir));
    }
    holder.setProcessEnvironment(env);
    const QStringList command = wrapper
        + QStringList{QCoreApplication::applicationFilePath(), hold_option, reader.root()};
    holder.start(command.first(), command.mid(1));
    QVERIFY(holder.waitForStarted());
    const bool said = holder.waitForReadyRead(30000);
    QVERIFY2(said,
             qPrintable(QString("the holder said nothing; exit %1, %2")
                            .arg(holder.exitCode())
                            .arg(QString::fromLocal8Bit(holder.readAllStandardError()))));
    QCOMPARE(holder.readAllStandardOutput(), QByteArray("held\n"));
    // The holder is the wrapper's program: setpriv execs it in place.
    const qint64 holder_pid = holder.processId();

    const JobRecord refused = run_job(new InfoJob(*session));
    QCOMPARE(refused.results, QList<int>{0});
    QCOMPARE(refused.lines, QStringList{in_use_line(holder_pid)});
    QCOMPARE(command_files(reader), 0);

    ::kill(pid_t(holder_pid), SIGKILL);
    QVERIFY(holder.waitForFinished(30000));
    const JobRecord after = run_job(new InfoJob(*session));
    QCOMPARE(after.results, QList<int>{1});
    QCOMPARE(reader.stop(), 0);
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == hold_option) {
        const auto lock = hold_reader(argv[2]);
        if (!lock)
            return 2;
        std::puts("held");
        std::fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    use_own_data_folder();
    QCoreApplication app(argc, argv);
    if (!fuse_available())
        return 77;
    ReaderLockTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_reader_lock.moc"
