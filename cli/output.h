// What harvell-cli shows: lines on standard output, the progress bar on standard error.
#pragma once

#include "cli/progress_bar.h"

#include <QString>

namespace harvell::cli {

enum ExitCode { exit_success = 0, exit_failure = 1, exit_usage = 2 };

class Output {
public:
    Output();

    // One line of a job, as it is.
    void line(const QString& text);
    void progress(int done, int total) { bar_.update(done, total); }
    // The job's result line, ">Success!" or ">Failure!", with the bar taken off the screen.
    void result(bool succeeded);
    // A line of the program's own to the user at the terminal (standard error), not the job's.
    void notice(const QString& text);

private:
    ProgressBar bar_;
};

}  // namespace harvell::cli
