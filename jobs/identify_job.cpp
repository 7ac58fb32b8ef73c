/*
 * Relays identify_file()'s lines in order, refusals included; a file that was examined but matches
 * no known dump still counts as a success.
 */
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
    return identified.examined ? JobResult::success() : JobResult::failure();
}

}  // namespace harvell
