#include "jobs/job.h"

#include <QThread>

#include <utility>

namespace harvell {

Job::Job(Session& session)
    : session_(session)
{
}

void Job::execute()
{
    run_and_report();
    emit done();
}

bool Job::stop_requested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

FileJob::FileJob(Session& session, QString file)
    : Job(session),
      file_(std::move(file))
{
}

void FileJob::run_and_report()
{
    emit finished(run());
}

QThread* start_job(Job* job)
{
    // The thread runs the job and ends: no event loop of its own to be told to quit.
    QThread* thread = QThread::create([job] { job->execute(); });
    job->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, job, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::NormalPriority);
    return thread;
}

}  // namespace harvell
