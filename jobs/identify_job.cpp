#include "jobs/identify_job.h"

#include "jobs/identify_file.h"

#include <utility>

namespace harvell {

IdentifyJob::IdentifyJob(Session& session, QString rom_file)
    : Job(session),
      rom_file_(std::move(rom_file))
{
}

JobResult IdentifyJob::run()
{
    const FileIdentification identified = identify_file(rom_file_);
    for (const QString& line : identified.lines)
        emit line_reported(line);
    if (!identified.examined)
        return JobResult::failure();
    JobResult result = JobResult::success();
    result.image = identified.image;
    return result;
}

}  // namespace harvell
