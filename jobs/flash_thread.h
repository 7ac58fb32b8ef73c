// The Flash job: writes the ROM file `file_name` onto a rewritable flash cartridge.
#pragma once

#include "job_thread.h"

namespace harvell {

class FlashThread : public JobThread {
    Q_OBJECT
public:
    using JobThread::JobThread;

protected:
    void run() override;
};

}  // namespace harvell
