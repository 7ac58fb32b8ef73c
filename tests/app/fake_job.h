// A stand-in for a job of the table: no device, a scripted run that the test controls.
// Each run is a new object (the window deletes it when done), so what a test follows lives in
// a script it owns.
#pragma once

#include "jobs/info_job.h"
#include "jobs/job.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <utility>

struct FakeScript {
    std::atomic<bool> wait_for_stop{false};  // run until Stop is requested
    // Once Stop is requested, run on until this is false, as a job held up by a reader that
    // does not answer.
    std::atomic<bool> hold_after_stop{false};
    std::atomic<bool> result{true};
    std::atomic<bool> stop_result{false};  // a run that saw Stop ends stopped, not with `result`
    QString line_prefix = QStringLiteral("job ");
    std::atomic<int> more_lines{0};  // numbered lines after the first, sent in one go
    std::atomic<int> runs{0};
    std::atomic<int> ended{0};  // runs that returned
    std::atomic<bool> saw_stop{false};
    // A restore refuses another game's saves unless the run was asked to restore them.
    std::atomic<bool> refuses_other_game{false};
    QMutex mutex;
    QString last_file;
    // The map a run that succeeds gives, as a job that wrote the cartridge draws what it left.
    harvell::CartridgeMap map;
    // The report a run that succeeds gives, as a dump does.
    QString report;
    // Runs that find another cartridge than the one expected, before the others succeed.
    std::atomic<int> changed_cartridge{0};
    // The phase is counted to its whole, then its end marked as every job marks it.
    std::atomic<bool> whole_phase{false};
};

class FakeJob : public harvell::Job {
public:
    FakeJob(harvell::Session& session, const QString& file, FakeScript& script,
            bool other_game = false)
        : Job(session),
          file_(file),
          script_(script),
          other_game_(other_game)
    {
    }

protected:
    harvell::JobResult run() override
    {
        ++script_.runs;
        {
            QMutexLocker lock(&script_.mutex);
            script_.last_file = file_;
        }
        if (script_.changed_cartridge > 0) {
            --script_.changed_cartridge;
            ++script_.ended;
            harvell::JobResult changed = harvell::JobResult::failure();
            changed.cartridge_changed = true;
            return changed;
        }
        emit line_reported(script_.line_prefix + file_);
        for (int i = 1; i <= script_.more_lines; ++i)
            emit line_reported(QStringLiteral("line %1").arg(i));
        emit phase_changed(harvell::JobPhase::writing);
        emit progress_changed(50, 200);
        if (script_.whole_phase) {
            emit progress_changed(100 * 1024, 200 * 1024);
            emit progress_changed(200 * 1024, 200 * 1024);
            emit progress_changed(100, 100);
        }
        while ((script_.wait_for_stop && !stop_requested())
               || (script_.hold_after_stop && stop_requested()))
            QThread::msleep(1);
        script_.saw_stop = stop_requested();
        ++script_.ended;
        if (script_.saw_stop && script_.stop_result)
            return harvell::JobResult::stop();
        if (script_.refuses_other_game && !other_game_) {
            harvell::JobResult refused = harvell::JobResult::failure();
            refused.other_game = harvell::OtherGame{QStringLiteral("OTHER GAME"),
                                                    QStringLiteral("CARTRIDGE GAME")};
            return refused;
        }
        if (!script_.result)
            return harvell::JobResult::failure();
        harvell::JobResult result = harvell::JobResult::success();
        result.map = script_.map;
        result.report = script_.report;
        return result;
    }

private:
    QString file_;
    FakeScript& script_;
    bool other_game_;
};

// A stand-in for Info: one line, then the system, the game's name and the cartridge's map it is
// given (nothing: no cartridge identified, and no map).
class FakeInfoJob : public harvell::InfoJob {
public:
    enum class Reports { nothing, monochrome, color };

    FakeInfoJob(harvell::Session& session, Reports reports, QString game = QString(),
                harvell::CartridgeMap map = harvell::CartridgeMap())
        : InfoJob(session),
          reports_(reports),
          game_(std::move(game)),
          map_(std::move(map))
    {
    }

    static QString line() { return QStringLiteral("info report"); }

    harvell::CartridgeType cartridge = harvell::CartridgeType::flash;
    QByteArray header = QByteArrayLiteral("header");
    QString reader_folder;  // where it says it found the reader; empty: it found none
    // Set: the job reads how far the game reaches, as long as it points to true.
    const std::atomic<bool>* reading = nullptr;

protected:
    harvell::JobResult run() override
    {
        emit line_reported(line());
        if (reading) {
            emit phase_changed(harvell::JobPhase::reading);
            while (*reading)
                QThread::msleep(1);
        }
        if (reports_ == Reports::nothing) {
            harvell::JobResult none = harvell::JobResult::failure();
            none.reader_folder = reader_folder;
            return none;
        }
        harvell::JobResult result = harvell::JobResult::success();
        harvell::GameFound game;
        game.name = game_;
        game.color = reports_ == Reports::color;
        game.saves_of = harvell::SaveGame{game_.toLatin1(), 0, game_};
        result.game = game;
        result.map = map_;
        result.cartridge = cartridge;
        result.header = header;
        result.reader_folder = reader_folder;
        result.reader_firmware = QStringLiteral("NGP-FAKE");
        return result;
    }

private:
    Reports reports_;
    QString game_;
    harvell::CartridgeMap map_;
};
