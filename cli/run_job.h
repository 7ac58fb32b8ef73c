// Runs a job in a thread of its own, as the window does, and shows what it reports.
#pragma once

namespace harvell {
class FileJob;
class Job;
}  // namespace harvell

namespace harvell::cli {

class Output;

// Starts `job` (no parent; deleted when it is done) and returns once it is done, printing its
// lines and progress meanwhile. Ctrl-C asks it to stop (a second one ends the program).
void run_job(Job* job, Output& out);

// A Dump or Flash job: also prints its result line. Returns the exit code.
int run_file_job(FileJob* job, Output& out);

}  // namespace harvell::cli
