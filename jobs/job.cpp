#include "jobs/job.h"

#include "device/cartridge_session.h"
#include "jobs/cartridge_facts.h"
#include "jobs/session.h"
#include "jobs/text/probe_text.h"
#include "jobs/text/reader_text.h"

#include <QThread>

#include <utility>

namespace harvell {

Job::Job(Session& session)
    : session_(session)
{
    qRegisterMetaType<harvell::JobResult>();
    qRegisterMetaType<harvell::JobPhase>();
}

Job::~Job() = default;

void Job::execute()
{
    JobResult result = run();
    if (!reader_folder_.isEmpty()) {
        result.reader_folder = reader_folder_;
        result.reader_firmware = reader_firmware_;
    }
    result.cartridge_changed = result.cartridge_changed || cartridge_changed_;
    // Free the reader before anyone hears that the run is over and starts the next job.
    reader_lock_.reset();
    emit finished(result);
}

bool Job::take_reader(const QString& not_found_line)
{
    const Discovery discovery = session().find_reader();
    const ExaminedDrive* reader = discovery.reader();
    if (reader == nullptr) {
        emit line_reported(not_found_line);
        emit line_reported(discovery_failure_detail(discovery));
        return false;
    }
    LockAttempt lock = session().link().lock_reader();
    if (lock.in_use) {
        if (lock.holder > 0)
            emit line_reported(
                tr("The reader is in use by another Harvell (process %1).").arg(lock.holder));
        else
            emit line_reported(tr("The reader is in use by another Harvell."));
        return false;
    }
    if (!lock.lock) {
        emit line_reported(
            tr("Can not lock the reader (its status file %1: %2); nothing was sent to the reader.")
                .arg(QString::fromLatin1(status_file_name),
                     QString::fromLocal8Bit(lock.error.c_str())));
        return false;
    }
    reader_lock_ = std::move(lock.lock);
    reader_folder_ = reader_folder_text(*reader);
    reader_firmware_ = reader_firmware_text(*reader);
    emit line_reported(reader_line(*reader));
    return true;
}

QString Job::stop_heard_line()
{
    return tr("Stopping: the job ends after the step under way, as soon as the reader answers.");
}

QString Job::result_line(bool succeeded)
{
    return succeeded ? tr(">Success!") : tr(">Failure!");
}

bool Job::stop_requested()
{
    // Once seen, a stop stays seen. The question goes to the calling thread, so call this from the
    // job's own thread.
    stop_seen_ = stop_seen_ || QThread::currentThread()->isInterruptionRequested();
    return stop_seen_;
}

WaitHooks Job::chip_wait_hooks()
{
    WaitHooks hooks;
    hooks.timeout_ms = session().erase_timeout_ms();
    hooks.stop = [this] { return stop_requested(); };
    hooks.waiting = [this](std::uint64_t elapsed_ms) {
        if (elapsed_ms < waiting_notice_ms) {
            wait_announced_ = false;  // a wait that starts again is a new one
        } else if (!wait_announced_) {
            wait_announced_ = true;
            emit line_reported(waiting_for_chip_line());
            emit progress_changed(0, 0);
        }
    };
    return hooks;
}

bool Job::open_cartridge(CartridgeSession& cart, const QString& consequence,
                         const QString& short_read_line)
{
    const CartridgeProbe& probe = cart.open(chip_wait_hooks());
    if (probe.waited_for_erase)
        emit line_reported(waited_for_erase_line());
    if (probe.ok() && !expected_header_.isEmpty()
        && expected_header_ != header_bytes(probe.header)) {
        cartridge_changed_ = true;
        emit line_reported(tr("The cartridge in the reader is not the one shown: another was put "
                              "in since. Nothing was erased or written."));
        return false;
    }
    if (probe.ok())
        return true;
    if (probe.outcome == ProbeOutcome::stopped)
        stop_seen_ = true;
    emit line_reported(probe.outcome == ProbeOutcome::short_read && !short_read_line.isEmpty()
                           ? short_read_line
                           : probe_failure_line(probe));
    if (!consequence.isEmpty())
        emit line_reported(consequence);
    return false;
}

QThread* start_job(Job* job)
{
    // The thread runs the job and ends: no event loop of its own to be told to quit.
    QThread* thread = QThread::create([job] { job->execute(); });
    job->moveToThread(thread);
    // QThread still carries out deferred deletions as it finishes, so this works without an event
    // loop. The returned thread pointer goes the same way: don't use it after the thread has
    // ended.
    QObject::connect(thread, &QThread::finished, job, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::NormalPriority);
    return thread;
}

}  // namespace harvell
