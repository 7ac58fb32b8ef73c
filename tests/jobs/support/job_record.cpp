#include "job_record.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

namespace harvell::test {

namespace {
constexpr int job_bound_ms = 120000;
}

JobRecord run_job(JobThread& job, const QString& file,
                  const std::function<void(JobThread&, int, int)>& on_progress_in_worker)
{
    JobRecord record;
    QObject receiver;  // lives in this thread: the job's signals arrive queued, in order
    QObject::connect(&job, &JobThread::show, &receiver,
                     [&record](const QString& line) { record.lines << line; });
    QObject::connect(&job, &JobThread::set_progress, &receiver,
                     [&record](int ile, int max) { record.progress << qMakePair(ile, max); });
    QObject::connect(&job, &JobThread::error, &receiver,
                     [&record](int err) { record.results << err; });
    QMetaObject::Connection in_worker;
    if (on_progress_in_worker) {
        in_worker = QObject::connect(
            &job, &JobThread::set_progress, &job,
            [&job, on_progress_in_worker](int ile, int max) {
                on_progress_in_worker(job, ile, max);
            },
            Qt::DirectConnection);
    }

    job.file_name = file;
    job.start(QThread::NormalPriority);
    const QDeadlineTimer deadline(job_bound_ms);
    while (!job.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    job.wait(QDeadlineTimer(job_bound_ms));
    QCoreApplication::processEvents();  // deliver what was still queued
    if (in_worker)
        QObject::disconnect(in_worker);
    return record;
}

}  // namespace harvell::test
