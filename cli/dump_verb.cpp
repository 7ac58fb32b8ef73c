/*
 * Runs a DumpThread through run_job, reporting to an Output, and returns run_job's result.
 */
#include "cli/verbs.h"

#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/run_job.h"
#include "jobs/dump_thread.h"

namespace harvell::cli {

int dump_verb(const Invocation& call)
{
    Output out;
    DumpThread job;
    return run_job(job, call.file, out);
}

}  // namespace harvell::cli
