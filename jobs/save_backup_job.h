// The Save backup job: reads the cartridge's save blocks into an emulator's save file (.ngf).
#pragma once

#include "jobs/job.h"

namespace harvell {

class SaveBackupJob : public Job {
    Q_OBJECT
public:
    // `target`: the .ngf to write (".ngf" added to a name without a suffix); it is replaced only
    // by a complete file. Its record is written beside it.
    SaveBackupJob(Session& session, QString target);

protected:
    JobResult run() override;

private:
    QString target_;
};

}  // namespace harvell
