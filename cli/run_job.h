// Runs a Dump or Flash job in-process, as the window does, and shows what it reports.
#pragma once

#include <QString>

namespace harvell {
class JobThread;
}

namespace harvell::cli {

class Output;

// Starts `job` on `file` and waits for its result while printing its lines and progress.
// Ctrl-C asks the job to stop (a second one ends the program). Returns the exit code.
int run_job(JobThread& job, const QString& file, Output& out);

}  // namespace harvell::cli
