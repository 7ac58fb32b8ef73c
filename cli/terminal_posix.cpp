/*
 * Terminal test, output and signal setup through POSIX and stdio; each write is flushed, so a
 * progress line without a newline shows at once.
 */
#include "cli/terminal.h"

#include <csignal>

#include <unistd.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}

void write_text(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

void ignore_closed_output()
{
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace harvell::cli
