// The Info command: what is plugged in (the reader, a flash cartridge and its type, the game).
// It runs off the window's thread like the other jobs, so a reader that stops answering
// blocks only the job. It succeeds when it reported a cartridge: not without a reader, nor
// with an empty slot or a cartridge whose state the probe could not establish. Its result names
// the game when the header was identified, and maps the chips for the window's picture.
#pragma once

#include "jobs/job.h"

namespace harvell {

class InfoJob : public Job {
    Q_OBJECT
public:
    explicit InfoJob(Session& session);

protected:
    JobResult run() override;
};

}  // namespace harvell
