// Why a probe did not establish the cartridge's state, in the user's words: one sentence per
// outcome, the same in every job.
#pragma once

#include <QString>

namespace harvell {

struct CartridgeProbe;

// Empty for a probe that succeeded.
QString probe_failure_line(const CartridgeProbe& probe);

// The line a job says once it waited for a chip that was still erasing when it began.
QString waited_for_erase_line();

// The line a long wait for a chip says, once per wait.
QString waiting_for_chip_line();

}  // namespace harvell
