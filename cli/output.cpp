#include "cli/output.h"

#include "cli/plain_text.h"

#include <QCoreApplication>

namespace harvell::cli {

Output::Output()
    : bar_(stderr)
{
}

void Output::line(const QString& text)
{
    bar_.clear();
    write_text(stdout, plain_text(text) + QLatin1Char('\n'));
    bar_.redraw();
}

void Output::result(int err)
{
    bar_.clear();
    // The window's result lines, in the window's translation context.
    if (err == 1)
        write_text(stdout, QCoreApplication::translate("Gui", ">Success!") + QLatin1Char('\n'));
    else if (err == 0)
        write_text(stdout, QCoreApplication::translate("Gui", ">Failure!") + QLatin1Char('\n'));
}

void write_text(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace harvell::cli
