// What the window asks before a job erases the cartridge, in words made from what it shows of
// the cartridge (the last job's result) and from a look at the file: the game on the
// cartridge, the file's game and size, and what becomes of the saves.
#pragma once

#include "jobs/file_preview.h"
#include "jobs/job_result.h"

#include <QString>

#include <optional>

namespace harvell {

struct EraseQuestion {
    QString title;
    QString text;
    QString action;  // the button that goes ahead; Cancel is the other, and the default
};

// Why Flash is refused before a file is asked for: the cartridge shown cannot be written.
// Empty when it may be (nothing shown included: the job finds out).
QString flash_refusal(const JobResult* shown);

// The questions before a flash of `file` and a restore from it. `shown` is what the window shows
// of the cartridge; null when it shows none.
EraseQuestion flash_question(const JobResult* shown, const QString& file,
                             const RomPreview& preview);
EraseQuestion restore_question(const JobResult* shown, const QString& file,
                               const SavePreview& preview);

}  // namespace harvell
