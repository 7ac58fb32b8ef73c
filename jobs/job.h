// What every job shares: it runs in a thread of its own and reaches its front end only through
// signals (one line of plain text, progress, and one typed result per run). A job object serves
// one run: its inputs go in through the constructor, and start_job() wires it so that the
// thread and the job are deleted once the run is over; nobody waits for it or re-sends anything.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace harvell {

class ReaderLock;
class Session;

class Job : public QObject {
    Q_OBJECT
public:
    explicit Job(Session& session);
    ~Job() override;

signals:
    // One line for the user, plain text: a front end that renders markup escapes it.
    void show(const QString& line);
    void set_progress(int ile, int max);
    // The run is over; the typed result of the subclass was the signal before this one.
    void done();

public slots:
    // Runs the job in the calling thread and emits its result, then done().
    void execute();

protected:
    virtual void run_and_report() = 0;
    Session& session() const { return session_; }
    // Every job's first step: finds the reader and takes its lock for the rest of the run,
    // then names the reader. Says why not and returns false when the job cannot go on:
    // `not_found_line` and the drives examined when no reader was found, or the process
    // already using it (nothing is sent to the reader then).
    bool take_reader(const QString& not_found_line);
    // Stop, asked through the thread's interruption request (cleared before a thread starts,
    // so a request made once the job is running is never lost).
    static bool stop_requested();

private:
    Session& session_;
    std::unique_ptr<ReaderLock> reader_lock_;  // held from take_reader() to the end of the run
};

// Dump and Flash: a file and a success or a failure.
class FileJob : public Job {
    Q_OBJECT
public:
    FileJob(Session& session, QString file);

    const QString& file() const { return file_; }

    // The job from start to end in the calling thread; true on success.
    virtual bool run() = 0;

signals:
    void finished(bool succeeded);

protected:
    void run_and_report() override;

private:
    QString file_;
};

// Moves `job` (no parent) into a new thread and starts it there. The thread ends after the
// job's done(), and both are deleted then. Stop is `thread->requestInterruption()`.
QThread* start_job(Job* job);

}  // namespace harvell
