#include "verbs.h"

#include "arguments.h"
#include "dump_thread.h"
#include "output.h"
#include "run_job.h"

namespace harvell::cli {

int dump_verb(const Invocation& call)
{
    Output out;
    DumpThread job;
    return run_job(job, call.file, out);
}

}  // namespace harvell::cli
