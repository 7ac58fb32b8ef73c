// Runs a job in a thread of its own, as the window does, and shows what it reports.
#pragma once

#include "jobs/job_result.h"

namespace harvell {
class Job;
}  // namespace harvell

namespace harvell::cli {

class Output;

// Starts `job` (no parent; deleted when it is done) and returns its result once it is done,
// printing its lines and progress meanwhile. Ctrl-C asks it to stop (a second one ends the
// program).
JobResult run_job(Job* job, Output& out);

}  // namespace harvell::cli
