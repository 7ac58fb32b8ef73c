// How late the window's thread gets while a job reports to it: a timer in the GUI thread fires
// every few milliseconds and the largest gap beyond its interval is the figure. Also reports the
// GUI thread's CPU time per progress signal and the process's peak resident memory.
//
//   harvell-bench-gui flood COUNT      a worker that emits COUNT progress signals at full speed
//                                      without touching a device
//   harvell-bench-gui dump DIR FILE    a real Dump job from the reader mounted at DIR into FILE
//
// Prints one line of key=value figures. Run it with QT_QPA_PLATFORM=offscreen where there is
// no display.
#include "app/main_window.h"
#include "jobs/job.h"
#include "jobs/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int probe_interval_ms = 5;
constexpr int settle_ms = 500;  // the window's first paint is not part of the figure

class FloodJob : public harvell::Job {
public:
    FloodJob(harvell::Session& session, int count)
        : Job(session),
          count_(count)
    {
    }

protected:
    harvell::JobResult run() override
    {
        for (int i = 0; i < count_; ++i)
            emit progress_changed(i, count_);
        return harvell::JobResult::success();
    }

private:
    int count_;
};

long peak_rss_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

double thread_cpu_us()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

int usage()
{
    std::fprintf(stderr, "usage: harvell-bench-gui flood COUNT | dump DIR FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();

    const std::unique_ptr<harvell::Platform> platform = harvell::make_system_platform();
    harvell::Session session(*platform);
    int flood_count = 0;
    QString target;
    if (args[0] == QLatin1String("flood") && args.size() == 2) {
        flood_count = args[1].toInt();
        target = QStringLiteral("flood");
    } else if (args[0] == QLatin1String("dump") && args.size() == 3) {
        session.set_device_dir(args[1].toStdString());
        target = args[2];
    } else {
        return usage();
    }

    harvell::MainWindow gui(session, harvell::WindowOptions{});
    gui.ask_file = [target](const harvell::JobKind&, const QString&) { return target; };
    auto* dump_button = gui.findChild<QPushButton*>(QStringLiteral("dump_button"));
    if (!dump_button) {
        std::fprintf(stderr, "the window has no dump_button\n");
        return 2;
    }
    gui.show();

    bool measuring = false;
    QElapsedTimer since_tick;
    qint64 worst_delay_ms = 0;
    long ticks = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(probe_interval_ms);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 gap = since_tick.restart();
        if (measuring) {
            worst_delay_ms = std::max(worst_delay_ms, gap - probe_interval_ms);
            ++ticks;
        }
    });

    int progress_signals = 0;
    int result = -1;
    QElapsedTimer wall;
    double cpu_at_start = 0;
    double gui_cpu_us = 0;
    // The window's own Dump, or the flood, with the figures' connections made before the
    // window makes its own.
    const auto window_job = gui.make_job;
    gui.make_job = [&](const harvell::JobKind& kind, const harvell::JobRequest& request) {
        harvell::Job* job
            = flood_count > 0 ? new FloodJob(session, flood_count) : window_job(kind, request);
        QObject::connect(job, &harvell::Job::progress_changed, &gui, [&] { ++progress_signals; });
        // Queued behind every signal the job sent before it, so the window has shown them all.
        QObject::connect(job, &harvell::Job::finished, &app, [&](const harvell::JobResult& ended) {
            gui_cpu_us = thread_cpu_us() - cpu_at_start;
            result = ended.succeeded ? 1 : 0;
            app.quit();
        });
        return job;
    };
    since_tick.start();
    probe.start();
    QTimer::singleShot(settle_ms, &gui, [&] {
        measuring = true;
        wall.start();
        cpu_at_start = thread_cpu_us();
        dump_button->click();
    });

    app.exec();
    gui.finish_jobs();
    std::printf("result=%d max_delay_ms=%lld ticks=%ld wall_ms=%lld progress_signals=%d "
                "gui_cpu_us_per_signal=%.1f peak_rss_kib=%ld\n",
                result, static_cast<long long>(worst_delay_ms), ticks,
                static_cast<long long>(wall.elapsed()), progress_signals,
                progress_signals > 0 ? gui_cpu_us / progress_signals : 0.0, peak_rss_kib());
    return result == 1 ? 0 : 1;
}
