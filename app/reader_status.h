// The window's status area: what is plugged in, as the last look at the reader found it, in a
// few short lines: the reader, the cartridge's kind and size, the game, and its saves.
#pragma once

#include "jobs/job_result.h"

#include <QString>

namespace harvell {

// After an Info, or a job that wrote the cartridge: what it found. A run that found no reader
// says so.
QString reader_status(const JobResult& result);
// The reader in `folder` was removed.
QString reader_removed_status(const QString& folder);
// While the window looks at a reader that has just come.
QString reader_looking_status();
// What it says while a quiet Info reads how far the cartridge's game reaches.
QString reader_reading_status();

}  // namespace harvell
