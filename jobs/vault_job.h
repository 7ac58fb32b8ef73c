// The vault job: lists the saves the vault keeps, newest first, without a reader: one copy a
// line, its fields separated by tabs (number, local date and time, game, what made it, size,
// file), numbered from 1 for the newest, as `save-restore --vault N` takes them.
#pragma once

#include "jobs/job.h"

namespace harvell {

class VaultJob : public Job {
    Q_OBJECT
public:
    // `game`: only the games whose name holds it (any case); empty: every game. The copies kept
    // keep their numbers in the whole listing.
    VaultJob(Session& session, QString game = QString());

protected:
    JobResult run() override;

private:
    QString game_;
};

}  // namespace harvell
