// What a run of a job came to: the one value every front end receives at the run's end.
#pragma once

#include "jobs/cartridge_map.h"
#include "jobs/files/save_label.h"
#include "jobs/image_summary.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace harvell {

// The game a cartridge's header names, as Info found it.
struct GameFound {
    QString name;  // the catalogue's English name where it knows the game, else the header's title
    bool color = false;
    SaveGame saves_of;  // the game as the records of its saves name it
};

// A restore refused because the save file's record names another game than the cartridge's:
// the window asks whether to restore it all the same.
struct OtherGame {
    QString file_game;       // the game the file's record names
    QString cartridge_game;  // the game in the cartridge
};

struct JobResult {
    bool succeeded = false;
    bool stopped = false;  // the user's stop ended the run
    QString saved_file;    // the file the run wrote, absolute; empty when it wrote none
    // Info, and a job that wrote the cartridge: the game in the reader, when its header is known.
    std::optional<GameFound> game;
    // The same jobs: the cartridge's chips block by block, for the window's picture, as the job
    // left them; empty when no chip answered or the job did not get that far.
    CartridgeMap map;
    // A restore: refused for the file's game, before anything was erased.
    std::optional<OtherGame> other_game;
    // Dump: the dump report's text (jobs/text/dump_report.h), whether or not it was saved.
    QString report;
    // Dump and identify: the image's hashes and verdicts (a dump's: the file it saved).
    std::optional<ImageSummary> image;

    static JobResult success() { return JobResult{true, false, {}, {}, {}, {}, {}, {}}; }
    static JobResult failure() { return JobResult{}; }
    static JobResult stop() { return JobResult{false, true, {}, {}, {}, {}, {}, {}}; }
};

}  // namespace harvell

Q_DECLARE_METATYPE(harvell::JobResult)
