// What harvell-cli shows: lines on standard output, the progress bar on standard error.
#pragma once

#include "cli/progress_bar.h"
#include "jobs/job_result.h"

#include <QString>

namespace harvell::cli {

enum ExitCode { exit_success = 0, exit_failure = 1, exit_usage = 2 };

class Output {
public:
    // `json`: the job's lines and its result as JSON objects (cli/json_output.h).
    explicit Output(bool json = false);

    // One line of a job, as it is (or as {"line": TEXT}).
    void line(const QString& text);
    void progress(int done, int total) { bar_.update(done, total); }
    // The job's result line, ">Success!" or ">Failure!", with the bar taken off the screen;
    // none in JSON, where the result object says it.
    void result(bool succeeded);
    // In JSON: the run's last object, {"result": {...}}; nothing otherwise.
    void result_object(const JobResult& result);
    // A line of the program's own to the user at the terminal (standard error), not the job's.
    void notice(const QString& text);

    // The C library's error number of the first line standard output did not take; 0 when it
    // took them all. The job goes on regardless: its lines are lost, not its work.
    int output_error() const { return output_error_; }

private:
    void write_out(const QString& text);

    ProgressBar bar_;
    bool json_ = false;
    int output_error_ = 0;
};

}  // namespace harvell::cli
