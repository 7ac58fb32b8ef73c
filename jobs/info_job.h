// The Info command: what is plugged in (the reader, a flash cartridge and its type, the game).
// It runs off the window's thread like the other jobs, so a reader that stops answering
// blocks only the job, and reports its lines through show().
#pragma once

#include "jobs/job.h"

#include <QMetaType>

namespace harvell {

enum class InfoOutcome {
    no_reader,     // "Can not found device." was the only line
    no_cartridge,  // the flash ID read came back short, or the slot reads empty
    reported,      // the whole report
};

class InfoJob : public Job {
    Q_OBJECT
public:
    explicit InfoJob(Session& session);

    // The command from start to end in the calling thread.
    InfoOutcome run();

signals:
    // The cartridge's system, once its header is identified (before finished()).
    void system_found(bool color);
    // The game's name, once its header is identified (before finished()): the catalogue's
    // English name where it knows the game, else the header's title.
    void game_named(const QString& name);
    void finished(harvell::InfoOutcome outcome);

protected:
    void run_and_report() override;
};

}  // namespace harvell

Q_DECLARE_METATYPE(harvell::InfoOutcome)
