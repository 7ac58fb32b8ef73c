/*
 * Writes text lines around a progress bar on standard error: the bar is cleared before each write
 * and redrawn after it, except after the result line.
 */
#include "cli/output.h"

#include "cli/terminal.h"
#include "jobs/job.h"

namespace harvell::cli {

Output::Output()
    : bar_(stderr)
{
}

void Output::line(const QString& text)
{
    bar_.clear();
    write_text(stdout, text + QLatin1Char('\n'));
    bar_.redraw();
}

void Output::result(bool succeeded)
{
    bar_.clear();
    write_text(stdout, Job::result_line(succeeded) + QLatin1Char('\n'));
}

void Output::notice(const QString& text)
{
    bar_.clear();
    write_text(stderr, text + QLatin1Char('\n'));
    bar_.redraw();
}

}  // namespace harvell::cli
