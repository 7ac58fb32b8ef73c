// The Save backup job: reads the cartridge's save blocks into an emulator's save file (.ngf).
#pragma once

#include "jobs/job.h"

namespace harvell {

class SaveBackupJob : public FileJob {
    Q_OBJECT
public:
    // `target`: the .ngf to write; it is replaced only by a complete file.
    SaveBackupJob(Session& session, QString target);

    bool run() override;
};

}  // namespace harvell
