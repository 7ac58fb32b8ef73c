// The Dump job: copies the cartridge in the reader into the file `file_name`.
#pragma once

#include "job_thread.h"

namespace harvell {

class DumpThread : public JobThread {
    Q_OBJECT
public:
    using JobThread::JobThread;

protected:
    void run() override;
};

}  // namespace harvell
