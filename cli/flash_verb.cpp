#include "verbs.h"

#include "arguments.h"
#include "check_flag.h"
#include "flash_thread.h"
#include "output.h"
#include "run_job.h"

namespace harvell::cli {

int flash_verb(const Invocation& call)
{
    check_flag = call.check ? 1 : 0;  // set before the job's thread exists
    Output out;
    FlashThread job;
    return run_job(job, call.file, out);
}

}  // namespace harvell::cli
