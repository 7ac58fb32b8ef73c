// Why an erase did not end with its chip ready, in the user's words: one sentence per outcome,
// the same for a flash and a restore.
#pragma once

#include "device/flash_ops.h"

#include <QString>

#include <cstdint>

namespace harvell {

// `address`: where the erase was (the sector's or block's start); `timeout_ms` the wait's
// bound. Empty for EraseOutcome::ready.
QString erase_failure_line(EraseOutcome outcome, std::uint32_t address, std::uint64_t timeout_ms);

}  // namespace harvell
