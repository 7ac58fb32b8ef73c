#include "jobs/chip_wait_notice.h"

#include "device/flash_ops.h"
#include "jobs/job.h"

#include <QCoreApplication>

namespace harvell {

ChipWaitNotice::ChipWaitNotice(FlashOps& ops, Job& job)
    : ops_(ops)
{
    ops_.set_wait_observer([this, &job](std::uint64_t elapsed_ms) {
        if (elapsed_ms < waiting_notice_ms) {
            announced_ = false;
        } else if (!announced_) {
            announced_ = true;
            emit job.line_reported(QCoreApplication::translate(
                "ChipWaitNotice", "Waiting for the chip to finish erasing..."));
            emit job.progress_changed(0, 0);
        }
    });
}

ChipWaitNotice::~ChipWaitNotice()
{
    ops_.set_wait_observer(nullptr);
}

}  // namespace harvell
