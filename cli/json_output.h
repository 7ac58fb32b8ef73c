// harvell-cli --json: what a job reports, as JSON for scripts. Each of the job's lines is an
// object {"line": TEXT} and the run ends with {"result": {...}}: one object a line, in ASCII
// (every other character escaped), so that no terminal encoding can change it.
#pragma once

#include "jobs/job_result.h"

#include <QJsonObject>
#include <QString>

namespace harvell::cli {

// `object` as one line of compact JSON, without its line end.
QString json_line(const QJsonObject& object);

// {"line": TEXT}
QJsonObject line_json(const QString& line);

// {"result": {"succeeded", "stopped", "saved_file", and where the job has them "game", "image"
// (size, hashes, verdicts), "map" (the chips block by block), "report"}}
QJsonObject result_json(const JobResult& result);

}  // namespace harvell::cli
