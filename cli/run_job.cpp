#include "cli/run_job.h"

#include "cli/output.h"
#include "jobs/job_thread.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>

namespace harvell::cli {

namespace {

std::atomic<std::atomic<int>*> interrupt_target{nullptr};

void on_interrupt(int)
{
    std::signal(SIGINT, SIG_DFL);  // a second Ctrl-C ends the program at once
    if (std::atomic<int>* flag = interrupt_target.load())
        flag->store(1, std::memory_order_relaxed);
}

// Ctrl-C stops the job between blocks, so no half-written file is left behind.
class InterruptStopsJob {
public:
    explicit InterruptStopsJob(JobThread& job)
    {
        interrupt_target.store(&job.cancel_flag);
        previous_ = std::signal(SIGINT, on_interrupt);
    }
    ~InterruptStopsJob()
    {
        std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_);
        interrupt_target.store(nullptr);
    }
    InterruptStopsJob(const InterruptStopsJob&) = delete;
    InterruptStopsJob& operator=(const InterruptStopsJob&) = delete;

private:
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace

int run_job(JobThread& job, const QString& file, Output& out)
{
    QCoreApplication* app = QCoreApplication::instance();
    int result = 0;
    // The job object lives in this thread and its run() in its own: these arrive queued,
    // in the order the job emitted them.
    const auto shown = QObject::connect(&job, &JobThread::show, app,
                                        [&out](const QString& line) { out.line(line); });
    const auto progressed = QObject::connect(&job, &JobThread::set_progress, app,
                                             [&out](int ile, int max) { out.progress(ile, max); });
    const auto finished = QObject::connect(&job, &JobThread::error, app, [&result, app](int err) {
        result = err;
        app->quit();
    });

    job.file_name = file;
    {
        InterruptStopsJob interrupt(job);
        job.start(QThread::NormalPriority);
        QCoreApplication::exec();
        job.wait();
    }
    QObject::disconnect(shown);
    QObject::disconnect(progressed);
    QObject::disconnect(finished);

    out.result(result);
    return result == 1 ? exit_success : exit_failure;
}

}  // namespace harvell::cli
