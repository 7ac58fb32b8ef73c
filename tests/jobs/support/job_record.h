// Runs a Dump or Flash job as the window does (object here, run() in its own thread) and
// records what reaches this thread: lines, progress pairs and the result.
#pragma once

#include "jobs/job_thread.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

namespace harvell::test {

struct JobRecord {
    QStringList lines;
    QList<QPair<int, int>> progress;
    QList<int> results;  // one entry per run when the contract holds

    int result() const { return results.isEmpty() ? -1 : results.last(); }
};

// Starts `job` on `file`, waits (bounded) for its result and for the thread to end.
// `on_progress_in_worker`, when given, is called in the worker thread at each progress
// report, before the next block is read (a test presses Stop from there).
JobRecord run_job(JobThread& job, const QString& file,
                  const std::function<void(JobThread&, int, int)>& on_progress_in_worker = {});

}  // namespace harvell::test
