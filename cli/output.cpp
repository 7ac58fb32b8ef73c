/*
 * Sends a job's text to standard output and the bar and notices to standard error. Both may share
 * one terminal, so the bar is cleared before each write.
 */
#include "cli/output.h"

#include "cli/json_output.h"
#include "cli/terminal.h"
#include "jobs/job.h"

namespace harvell::cli {

Output::Output(bool json)
    : bar_(stderr),
      json_(json)
{
}

void Output::line(const QString& text)
{
    bar_.clear();
    write_out((json_ ? json_line(line_json(text)) : text) + QLatin1Char('\n'));
    bar_.redraw();
}

void Output::result(bool succeeded)
{
    bar_.clear();
    if (!json_)
        write_out(Job::result_line(succeeded) + QLatin1Char('\n'));
}

void Output::result_object(const JobResult& result)
{
    bar_.clear();
    // Without JSON this only clears the bar.
    if (json_)
        write_out(json_line(result_json(result)) + QLatin1Char('\n'));
}

void Output::notice(const QString& text)
{
    bar_.clear();
    write_text(stderr, text + QLatin1Char('\n'));
    bar_.redraw();
}

void Output::write_out(const QString& text)
{
    const int error = write_text(stdout, text);
    // Later errors do not replace the first, and a later success does not reset it.
    if (output_error_ == 0)
        output_error_ = error;
}

}  // namespace harvell::cli
