// What every job shares: it runs in a thread of its own and reaches its front end only through
// signals (one line of plain text, progress, and one typed result per run). A job object serves
// one run: its inputs go in through the constructor, and start_job() wires it so that the
// thread and the job are deleted once the run is over; nobody waits for it or re-sends anything.
#pragma once

#include "device/flash_ops.h"
#include "jobs/job_result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace harvell {

class CartridgeSession;
class FileLock;
class Session;

// What a job is doing, for a front end that names it with the progress. The progress of a phase
// counts bytes, but erasing's counts sectors and the save jobs' count save blocks.
enum class JobPhase { reading, erasing, writing, checking, reading_saves, restoring };

class Job : public QObject {
    Q_OBJECT
public:
    explicit Job(Session& session);
    ~Job() override;

signals:
    // One line for the user, plain text: a front end that renders markup escapes it.
    void line_reported(const QString& line);
    // `done` of `total` units of the phase under way; 0 of 0 while there is nothing to count.
    void progress_changed(int done, int total);
    // A new phase begins; the progress that follows is its own.
    void phase_changed(harvell::JobPhase phase);
    // The run is over, the reader is free again: what it came to. Once per run, last.
    void finished(const harvell::JobResult& result);

public slots:
    // Runs the job in the calling thread, then emits finished().
    void execute();

public:
    // A wait for a chip longer than this is said once: less is an erase's usual time.
    static constexpr std::uint64_t waiting_notice_ms = 3000;

    // What a front end shows as soon as the user asks a job to stop: the job stops after the
    // step under way, which a reader that does not answer holds up.
    static QString stop_heard_line();
    // The line a front end ends a job's report with when the job has a result line
    // (JobKind::result_line): ">Success!" or ">Failure!".
    static QString result_line(bool succeeded);

protected:
    // The job from start to end, in the calling thread.
    virtual JobResult run() = 0;
    Session& session() const { return session_; }
    // Every job's first step that needs the reader: finds it and takes its lock for the rest of
    // the run, then names the reader. Says why not and returns false when the job cannot go on:
    // `not_found_line` and the drives examined when no reader was found, or the process
    // already using it (nothing is sent to the reader then).
    bool take_reader(const QString& not_found_line);
    // Stop, asked through the thread's interruption request (cleared before a thread starts,
    // so a request made once the job is running is never lost). The run remembers that it saw
    // one: it then says what it left and ends with failed().
    bool stop_requested();
    // The run did not succeed: a stop when it saw one, else a failure.
    JobResult failed() const { return stop_seen_ ? JobResult::stop() : JobResult::failure(); }
    // What every wait for a chip in this run is given: the session's bound, the run's stop
    // request, and the notice that a wait takes long (said once per wait, with the progress
    // turned busy: nothing to count while the chip works).
    WaitHooks chip_wait_hooks();
    // The conversation's start: the prepare command and the probe (device/cartridge_probe.h).
    // When the probe did not establish the cartridge's state, says why (`short_read_line`, where
    // the job has a line of its own for a read that came back short) and then `consequence`
    // (what that leaves; none when empty), and returns false. After a wait for a chip that was
    // still erasing, says so.
    bool open_cartridge(CartridgeSession& cart, const QString& consequence,
                        const QString& short_read_line = QString());

public:
    // The job is to act only on the cartridge whose header (chip 0's first block) is `header`,
    // the one the front end showed: open_cartridge() refuses any other, before anything is
    // erased or written, and the result says so (JobResult::cartridge_changed). Set before the
    // run starts.
    void expect_cartridge(const QByteArray& header) { expected_header_ = header; }

private:
    Session& session_;
    std::unique_ptr<FileLock> reader_lock_;  // held from take_reader() to the end of the run
    bool stop_seen_ = false;
    bool wait_announced_ = false;  // the long wait under way was said
    QByteArray expected_header_;   // empty: any cartridge
    bool cartridge_changed_ = false;
    QString reader_folder_;  // the reader take_reader() found, as its line names it
    QString reader_firmware_;
};

// Moves `job` (no parent) into a new thread and starts it there. The thread ends after the
// job's finished(), and both are deleted then. Stop is `thread->requestInterruption()`.
QThread* start_job(Job* job);

}  // namespace harvell

Q_DECLARE_METATYPE(harvell::JobPhase)
