#include "job_record.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace harvell::test {

namespace {

constexpr int job_bound_ms = 120000;

JobRecord record_run(Job* job, QObject& receiver, const ProgressHook& on_progress_in_worker)
{
    JobRecord record;
    QObject::connect(job, &Job::show, &receiver,
                     [&record](const QString& line) { record.lines << line; });
    QObject::connect(job, &Job::set_progress, &receiver,
                     [&record](int ile, int max) { record.progress << qMakePair(ile, max); });
    bool said_done = false;
    QObject::connect(job, &Job::done, &receiver, [&said_done] { said_done = true; });
    if (on_progress_in_worker) {
        QObject::connect(
            job, &Job::set_progress, job,
            [on_progress_in_worker](int ile, int max) {
                on_progress_in_worker(ile, max,
                                      [] { QThread::currentThread()->requestInterruption(); });
            },
            Qt::DirectConnection);
    }

    const QPointer<QThread> thread = start_job(job);
    const QDeadlineTimer deadline(job_bound_ms);
    // The window's event loop runs on while a job ends, and so does this one, until the job is
    // done and its thread has finished: whatever the job's end sends to this thread (the thread's
    // own quit among it) arrives as it would in the window.
    while ((!said_done || (!thread.isNull() && !thread->isFinished())) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool ended = thread.isNull() || thread->wait(QDeadlineTimer(job_bound_ms));
    // Deliver what was still queued, and let the thread delete itself.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    record.done = said_done && ended;
    return record;
}

}  // namespace

void drop_reader_line(JobRecord& record, const QString& root)
{
    const QString first = record.lines.value(0);
    if (first.startsWith(QLatin1String("Reader: ")) && first.endsWith(" at " + root))
        record.lines.removeFirst();
    else
        record.lines.prepend(QStringLiteral("(the reader at %1 was not named first)").arg(root));
}

JobRecord run_job(FileJob* job, const ProgressHook& on_progress_in_worker)
{
    QObject receiver;  // lives in this thread: the job's signals arrive queued, in order
    QList<int> results;
    QObject::connect(job, &FileJob::finished, &receiver,
                     [&results](bool succeeded) { results << (succeeded ? 1 : 0); });
    JobRecord record = record_run(job, receiver, on_progress_in_worker);
    record.results = results;
    return record;
}

JobRecord run_job(InfoJob* job, InfoOutcome* outcome)
{
    QObject receiver;
    QList<int> results;
    QObject::connect(job, &InfoJob::finished, &receiver, [&results, outcome](InfoOutcome got) {
        *outcome = got;
        results << (got == InfoOutcome::reported ? 1 : 0);
    });
    JobRecord record = record_run(job, receiver, {});
    record.results = results;
    return record;
}

}  // namespace harvell::test
