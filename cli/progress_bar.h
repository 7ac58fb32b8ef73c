// The progress bar harvell-cli draws on standard error while a job runs, when that is a terminal.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <cstdio>

namespace harvell::cli {

// One line: bar, percentage, rate and time left. `elapsed_ms` is the time since the phase
// began at `phase_start` units; rate and time left are left out until they mean something.
QString format_progress(std::int64_t done, std::int64_t total, std::int64_t phase_start,
                        std::int64_t elapsed_ms);

class ProgressBar {
public:
    // Draws nothing when `stream` is not a terminal.
    explicit ProgressBar(std::FILE* stream);

    void update(int done, int total);
    // Removes the bar from the screen (before other output, and at the end).
    void clear();
    // Draws the last state again after other output.
    void redraw();

private:
    void draw(bool force);

    std::FILE* stream_;
    bool enabled_;
    bool shown_ = false;
    int done_ = 0;
    int total_ = 0;
    int phase_start_ = 0;
    int drawn_width_ = 0;
    QElapsedTimer phase_clock_;
    QElapsedTimer draw_clock_;
};

}  // namespace harvell::cli
