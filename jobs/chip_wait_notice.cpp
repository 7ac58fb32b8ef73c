/*
 * Connects a job to the flash waits through two callbacks on FlashOps, set on construction and
 * cleared on destruction.
 */
#include "jobs/chip_wait_notice.h"

#include "device/flash_ops.h"
#include "jobs/job.h"

#include <utility>

namespace harvell {

ChipWaitNotice::ChipWaitNotice(FlashOps& ops, Job& job, std::function<bool()> stop_requested)
    : ops_(ops)
{
    ops_.set_stop_check(std::move(stop_requested));
    ops_.set_wait_observer([this, &job](std::uint64_t elapsed_ms) {
        // A time below the limit means a new wait, so the notice is armed again.
        if (elapsed_ms < waiting_notice_ms) {
            announced_ = false;
        } else if (!announced_) {
            announced_ = true;
            emit job.line_reported(tr("Waiting for the chip to finish erasing..."));
            emit job.progress_changed(0, 0);
        }
    });
}

ChipWaitNotice::~ChipWaitNotice()
{
    ops_.set_wait_observer(nullptr);
    ops_.set_stop_check(nullptr);
}

}  // namespace harvell
