#include "cli/run_job.h"

#include "cli/output.h"
#include "jobs/job.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <csignal>

namespace harvell::cli {

namespace {

// This file's texts, in a translation context of their own.
struct RunJobText {
    Q_DECLARE_TR_FUNCTIONS(RunJobText)
};

volatile std::sig_atomic_t interrupted = 0;

void on_interrupt(int)
{
    std::signal(SIGINT, SIG_DFL);  // a second Ctrl-C ends the program at once
    interrupted = 1;
}

// Ctrl-C asks the job to stop at its next stopping point, so no half-written file is left
// behind, and says at once that it was heard: a job waiting for a reader that does not answer
// stops only when the reader does. A signal handler may not touch the thread, so this thread
// looks for the request.
class InterruptStopsJob {
public:
    InterruptStopsJob(const QPointer<QThread>& thread, Output& out)
    {
        interrupted = 0;
        previous_ = std::signal(SIGINT, on_interrupt);
        QObject::connect(&poll_, &QTimer::timeout, [this, thread, &out] {
            if (!interrupted || !thread || asked_)
                return;
            asked_ = true;
            thread->requestInterruption();
            //: %1 says that the job stops after the step under way.
            out.notice(RunJobText::tr("%1 A second Ctrl-C ends the program at once.")
                           .arg(Job::stop_heard_line()));
        });
        poll_.start(50);
    }
    ~InterruptStopsJob() { std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_); }
    InterruptStopsJob(const InterruptStopsJob&) = delete;
    InterruptStopsJob& operator=(const InterruptStopsJob&) = delete;

private:
    QTimer poll_;
    void (*previous_)(int) = SIG_DFL;
    bool asked_ = false;
};

}  // namespace

JobResult run_job(Job* job, Output& out)
{
    QCoreApplication* app = QCoreApplication::instance();
    JobResult result;
    // The job runs in its own thread: these arrive queued, in the order the job emitted them.
    QObject::connect(job, &Job::line_reported, app,
                     [&out](const QString& line) { out.line(line); });
    QObject::connect(job, &Job::progress_changed, app,
                     [&out](int done, int total) { out.progress(done, total); });
    QObject::connect(job, &Job::finished, app, [&result](const JobResult& got) {
        result = got;
        QCoreApplication::quit();
    });

    const QPointer<QThread> thread = start_job(job);
    {
        InterruptStopsJob interrupt(thread, out);
        QCoreApplication::exec();
    }
    if (thread)
        thread->wait();
    // The thread deletes itself once back in this thread's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

}  // namespace harvell::cli
