// The vault job: lists the saves the vault keeps, newest first, without a reader.
#pragma once

#include "jobs/job.h"

namespace harvell {

class VaultJob : public Job {
    Q_OBJECT
public:
    explicit VaultJob(Session& session);

protected:
    JobResult run() override;
};

}  // namespace harvell
