// A stand-in for the Dump or Flash worker: no device, a scripted run that the test controls.
#pragma once

#include "jobs/dump_thread.h"
#include "jobs/flash_thread.h"

#include <QString>
#include <QThread>

#include <atomic>

template <class Worker> class FakeJob : public Worker {
public:
    bool wait_for_stop = false;   // run until Stop sets the cancel flag
    unsigned long linger_ms = 0;  // time spent in run() after the result was emitted
    int result = 1;
    bool* finished_at_destruction = nullptr;
    std::atomic<int> runs{0};

    ~FakeJob() override
    {
        if (finished_at_destruction)
            *finished_at_destruction = this->isFinished();
    }

protected:
    void run() override
    {
        this->cancel_flag = 0;
        ++runs;
        emit this->show(QStringLiteral("job ") + this->file_name);
        emit this->set_progress(50, 200);
        while (wait_for_stop && this->cancel_flag.load() != 1)
            QThread::msleep(1);
        emit this->error(result);
        QThread::msleep(linger_ms);
    }
};
