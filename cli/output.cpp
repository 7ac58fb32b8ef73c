#include "cli/output.h"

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

void write_text(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace harvell::cli
