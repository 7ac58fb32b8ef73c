#include "job_record.h"

#include "os_platform.h"

#include "device/reader_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace harvell::test {

namespace {

constexpr int job_bound_ms = 120000;

}  // namespace

void drop_reader_line(JobRecord& record, const QString& root)
{
    const QString first = record.lines.value(0);
    if (first.startsWith(QLatin1String("Reader: ")) && first.endsWith(" at " + root))
        record.lines.removeFirst();
    else
        record.lines.prepend(QStringLiteral("(the reader at %1 was not named first)").arg(root));
}

void use_own_data_folder()
{
    static QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
    // The settings too: a program's first start carries the earlier places' over.
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("LOCALAPPDATA", QDir::toNativeSeparators(folder.path()).toLocal8Bit());
}

std::unique_ptr<FileLock> hold_reader(const std::string& root)
{
    Platform& platform = os_platform();
    return platform.lock_file(platform.join(root, status_file_name)).lock;
}

JobRecord run_job(Job* job, const ProgressHook& on_progress_in_worker)
{
    QObject receiver;  // lives in this thread: the job's signals arrive queued, in order
    JobRecord record;
    QObject::connect(job, &Job::line_reported, &receiver,
                     [&record](const QString& line) { record.lines << line; });
    QObject::connect(job, &Job::progress_changed, &receiver,
                     [&record](int done, int total) { record.progress << qMakePair(done, total); });
    QObject::connect(job, &Job::finished, &receiver, [&record](const JobResult& result) {
        record.results << int(result.succeeded);
        record.last = result;
    });
    if (on_progress_in_worker) {
        QObject::connect(
            job, &Job::progress_changed, job,
            [on_progress_in_worker](int done, int total) {
                on_progress_in_worker(done, total,
                                      [] { QThread::currentThread()->requestInterruption(); });
            },
            Qt::DirectConnection);
    }

    const QPointer<QThread> thread = start_job(job);
    const QDeadlineTimer deadline(job_bound_ms);
    // The window's event loop runs on while a job ends, and so does this one, until the job has
    // finished and its thread too: whatever the job's end sends to this thread (the thread's
    // own quit among it) arrives as it would in the window.
    auto finished = [&] { return !record.results.isEmpty(); };
    while ((!finished() || (!thread.isNull() && !thread->isFinished())) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool ended = thread.isNull() || thread->wait(QDeadlineTimer(job_bound_ms));
    // Deliver what was still queued, and let the thread delete itself.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    record.done = finished() && ended;
    return record;
}

}  // namespace harvell::test
