// Runs a job as the window does (a thread of its own, deleted when done) and records what
// reaches this thread: lines, progress pairs and the result.
#pragma once

#include "device/platform.h"
#include "jobs/job.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace harvell::test {

struct JobRecord {
    QStringList lines;
    QList<QPair<int, int>> progress;
    QList<int> results;  // 1 success, 0 failure: one entry per run when the contract holds
    JobResult last;      // the last result in full
    bool done = false;   // the job said it had finished and its thread ended within the bound

    int result() const { return results.isEmpty() ? -1 : results.last(); }
};

// Called in the job's thread at each progress report, before the job goes on; `stop()` asks the
// job to stop, as the window's Stop does.
using ProgressHook = std::function<void(int done, int total, const std::function<void()>& stop)>;

// Every job that finds a reader first names it ("Reader: FIRMWARE at ROOT"). For tests about
// the lines after it: removes that line when it names the reader at `root`; otherwise puts a
// line in its place that no test expects, so that its absence fails them.
void drop_reader_line(JobRecord& record, const QString& root);

// Points the user's data and settings folders (where the save vault and the settings are) at a
// fresh folder of this process's own, removed when it ends, for this process and the programs it
// starts: no test reads or writes the user's own vault or settings, and no run sees what an
// earlier one kept. Call it first in main().
void use_own_data_folder();

// Takes the lock every job takes on the reader whose drive is at `root`, as another job under
// way would hold it; null when it could not be taken.
std::unique_ptr<FileLock> hold_reader(const std::string& root);

// Starts `job` (no parent; it is deleted when done) and waits, bounded, until it is done.
JobRecord run_job(Job* job, const ProgressHook& on_progress_in_worker = {});

}  // namespace harvell::test
