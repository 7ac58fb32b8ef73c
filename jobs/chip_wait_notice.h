// An erase can keep the chip busy for seconds; without a word the tool would look hung until
// the wait's bound. While a notice lives, each wait longer than `waiting_notice_ms` is said once
// and the job's progress turns busy (0 of 0: nothing to count while the chip works), and every
// ready wait asks `stop_requested` at each of its passes: a Stop ends the wait at once.
#pragma once

#include <QCoreApplication>

#include <cstdint>
#include <functional>

namespace harvell {

class FlashOps;
class Job;

class ChipWaitNotice {
    Q_DECLARE_TR_FUNCTIONS(ChipWaitNotice)

public:
    static constexpr std::uint64_t waiting_notice_ms = 3000;

    // `stop_requested` is the job's own stop request, asked in the job's thread.
    ChipWaitNotice(FlashOps& ops, Job& job, std::function<bool()> stop_requested);
    // The session outlives the job: its flash procedures must not call back into it.
    ~ChipWaitNotice();
    ChipWaitNotice(const ChipWaitNotice&) = delete;
    ChipWaitNotice& operator=(const ChipWaitNotice&) = delete;

private:
    FlashOps& ops_;
    bool announced_ = false;  // once per long wait; a wait that starts again is a new one
};

}  // namespace harvell
