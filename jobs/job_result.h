// What a run of a job came to: the one value every front end receives at the run's end.
#pragma once

#include "jobs/cartridge_map.h"
#include "jobs/files/save_label.h"
#include "jobs/image_summary.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

namespace harvell {

// The game a cartridge's header names, as Info found it.
struct GameFound {
    QString name;  // the catalogue's English name where it knows the game, else the header's title
    bool color = false;
    SaveGame saves_of;  // the game as the records of its saves name it
    // What tells a build of the same game: the header's game id and title.
    int game_id = 0;
    QString header_title;
    std::uint32_t catalogue_size = 0;  // bytes; 0 when the catalogue does not know the game
};

// A restore refused because the save file's record names another game than the cartridge's:
// the window asks whether to restore it all the same.
struct OtherGame {
    QString file_game;       // the game the file's record names
    QString cartridge_game;  // the game in the cartridge
};

// What kind of cartridge a job found in the reader, for a front end that offers jobs by it.
enum class CartridgeType {
    unknown,         // the job did not get that far
    empty_slot,      // no cartridge
    game,            // a game cartridge of mask ROM: nothing can be written
    flash,           // a rewritable flash cartridge
    sold_with_game,  // its chips protect the game it was sold with: nothing can be flashed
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
    // The same jobs: what the cartridge is, and chip 0's first block as the job read or left it
    // (the game's header), which tells whether another cartridge was put in since.
    CartridgeType cartridge = CartridgeType::unknown;
    QByteArray header;
    // Every job that found the reader: its drive's folder and its firmware, as shown.
    QString reader_folder;
    QString reader_firmware;
    // The cartridge was not the one the front end expected (Job::expect_cartridge()): nothing
    // was done to it.
    bool cartridge_changed = false;

    static JobResult success()
    {
        JobResult result;
        result.succeeded = true;
        return result;
    }
    static JobResult failure() { return JobResult(); }
    static JobResult stop()
    {
        JobResult result;
        result.stopped = true;
        return result;
    }
};

}  // namespace harvell

Q_DECLARE_METATYPE(harvell::JobResult)
