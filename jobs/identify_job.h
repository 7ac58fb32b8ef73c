// The identify job: a ROM file on disk named and checked against the known dumps, without a
// reader. It succeeds when the file could be read as an image.
#pragma once

#include "jobs/job.h"

namespace harvell {

class IdentifyJob : public Job {
    Q_OBJECT
public:
    IdentifyJob(Session& session, QString rom_file);

protected:
    JobResult run() override;

private:
    QString rom_file_;
};

}  // namespace harvell
