// The Info command: what is plugged in (the reader, a flash cartridge and its type, the game).
// It runs off the window's thread like the other jobs, so a reader that stops answering
// blocks only the job. It succeeds when it reported a cartridge: not without a reader, nor
// with an empty slot or a cartridge whose state the probe could not establish. Its result names
// the game when the header was identified, and maps the chips for the window's picture; asked
// to, it reads how far a game the catalogue does not know reaches, for that picture.
#pragma once

#include "jobs/job.h"

namespace harvell {

struct CartridgeMap;

class InfoJob : public Job {
    Q_OBJECT
public:
    explicit InfoJob(Session& session, bool game_extent = false);

protected:
    JobResult run() override;

private:
    bool read_game_extent(CartridgeSession& cart, CartridgeMap& map);

    bool game_extent_;
};

}  // namespace harvell
