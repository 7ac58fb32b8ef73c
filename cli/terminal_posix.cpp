/*
 * Implements the console functions with POSIX calls.
 */
#include "cli/terminal.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}

int write_text(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Cleared so that an older error is not reported; EIO stands in when a failure sets none.
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream)
            == std::size_t(bytes.size())
        && std::fflush(stream) == 0;
    return written ? 0 : (errno != 0 ? errno : EIO);
}

void ignore_closed_output()
{
    // Writes then fail with EPIPE, which write_text() returns.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace harvell::cli
