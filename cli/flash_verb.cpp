#include "cli/verbs.h"

#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/run_job.h"
#include "jobs/check_flag.h"
#include "jobs/flash_thread.h"

namespace harvell::cli {

int flash_verb(const Invocation& call)
{
    check_flag = call.check ? 1 : 0;  // set before the job's thread exists
    Output out;
    FlashThread job;
    return run_job(job, call.file, out);
}

}  // namespace harvell::cli
