/*
 * Text for a console goes out as UTF-16 through the console API, text for a file or pipe as UTF-8
 * through stdio.
 */
#include "cli/terminal.h"

#include <QByteArray>

#include <io.h>
#include <windows.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}

void write_text(std::FILE* stream, const QString& text)
{
    // WriteConsoleW bypasses the stdio buffer, so bytes still waiting there must leave first to
    // keep the order.
    std::fflush(stream);
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.utf16()), DWORD(text.size()),
                      &written, nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

void ignore_closed_output()
{
    // Windows has no SIGPIPE: a write to a closed pipe only fails.
}

}  // namespace harvell::cli
