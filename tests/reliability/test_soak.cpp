// A thousand jobs in one process, as a long session at the window would run them: Info, Flash
// and Dump in turn on one session, each run a job object of its own in a thread of
// its own, both deleted when the run is over, as the window does. Every job must succeed, and the
// process must not keep what a job opened or started: open file descriptors, threads and
// resident memory stay within a small bound of where they were after a warm-up (memory:
// half-way).
#include "cart_images.h"
#include "emulated_reader.h"
#include "emulator_mount.h"
#include "job_record.h"
#include "jobs/dump_job.h"
#include "jobs/flash_job.h"
#include "jobs/info_job.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace harvell;
using namespace harvell::test;

namespace {

constexpr int jobs = 1000;
constexpr int warm_up = 60;
constexpr int image_size = 32768;  // known to the catalogue, so a dump reads just this much
// Memory is judged over the second half: by then the allocator's caches (and a sanitizer's
// quarantine) have filled, so what still grows is what the jobs keep.
constexpr long rss_bound_kib = 2048;

struct Usage {
    int fds = 0;
    int threads = 0;
    long rss_kib = 0;
};

long status_field(const QByteArray& status, const char* name)
{
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith(name))
            return line.mid(int(qstrlen(name))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

Usage usage()
{
    QFile status(QStringLiteral("/proc/self/status"));
    Usage now;
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray text = status.readAll();
        now.threads = int(status_field(text, "Threads:"));
        now.rss_kib = status_field(text, "VmRSS:");
    }
    now.fds = QDir(QStringLiteral("/proc/self/fd"))
                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                  .size();
    return now;
}

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT
private slots:
    void thousand_jobs()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray image = make_image(image_size, 0, 0x10, "3DENGINE");
        force_crc(image, 1024, 0x3F0, 0x9D8F5B73);  // "3D Engine V2 (PD)", 32768 bytes
        const QString rom = dir.filePath("game.ngp");
        const QString dumped = dir.filePath("dumped.ngp");
        QVERIFY(write_file(rom, image));

        EmulatorMount reader({"--cart", "flash"});
        QVERIFY2(reader.mounted(), reader.error().c_str());
        // Dumps read the game from a game cartridge in a second reader: a flash cartridge is
        // dumped whole (4 MiB), which would make the soak slow and find nothing more.
        EmulatorMount game_reader({"--cart", "rom", "--rom", rom.toStdString()});
        QVERIFY2(game_reader.mounted(), game_reader.error().c_str());
        Session session{harvell::test::os_platform()};
        session.set_device_dir(reader.root());

        Usage baseline;
        Usage middle;
        Usage peak;
        for (int i = 0; i < jobs; ++i) {
            if (i == warm_up)
                baseline = peak = usage();
            if (i == jobs / 2)
                middle = usage();
            switch (i % 3) {
            case 0: {
                const JobRecord record = run_job(new InfoJob(session));
                QVERIFY(record.done);
                QCOMPARE(record.results.size(), 1);
                QCOMPARE(record.results, QList<int>{1});
                break;
            }
            case 1: {
                const JobRecord record = run_job(new FlashJob(session, rom, FlashOptions{false}));
                QVERIFY(record.done);
                QVERIFY2(record.results == QList<int>{1}, qPrintable(record.lines.join(" | ")));
                break;
            }
            case 2: {
                QFile::remove(dumped);
                session.set_device_dir(game_reader.root());
                const JobRecord record = run_job(new DumpJob(session, dumped));
                session.set_device_dir(reader.root());
                QVERIFY(record.done);
                QVERIFY2(record.results == QList<int>{1}, qPrintable(record.lines.join(" | ")));
                QCOMPARE(read_file(dumped), image);
                break;
            }
            }
            if (i > warm_up) {
                const Usage now = usage();
                peak = {std::max(peak.fds, now.fds), std::max(peak.threads, now.threads),
                        std::max(peak.rss_kib, now.rss_kib)};
            }
        }

        // The last job's thread may still be ending: give it a moment before counting.
        Usage end = usage();
        for (int wait = 0; wait < 100 && end.threads > baseline.threads; ++wait) {
            QThread::msleep(20);
            end = usage();
        }
        qInfo("after the warm-up: %d fds, %d threads, %ld KiB; half-way: %ld KiB; highest after "
              "the warm-up: %d fds, %d threads, %ld KiB; at the end: %d fds, %d threads, %ld KiB",
              baseline.fds, baseline.threads, baseline.rss_kib, middle.rss_kib, peak.fds,
              peak.threads, peak.rss_kib, end.fds, end.threads, end.rss_kib);
        QCOMPARE(end.fds, baseline.fds);
        // A job's thread may not quite have ended when a count is taken, at the baseline as
        // much as later: a leak of one thread per job would still show as hundreds.
        QVERIFY(peak.threads <= baseline.threads + 1);
        QVERIFY2(end.threads <= baseline.threads,
                 qPrintable(QString("%1 threads at the end, %2 after the warm-up")
                                .arg(end.threads)
                                .arg(baseline.threads)));
        QVERIFY2(end.rss_kib - middle.rss_kib <= rss_bound_kib,
                 qPrintable(QString("resident memory grew by %1 KiB over the second half")
                                .arg(end.rss_kib - middle.rss_kib)));
    }
};

HARVELL_EMULATOR_TEST_MAIN(SoakTest)

#include "test_soak.moc"
