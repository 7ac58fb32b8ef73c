#include "cli/terminal.h"

#include <QByteArray>

#include <cerrno>

#include <io.h>
#include <windows.h>

namespace harvell::cli {

bool is_terminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}

int write_text(std::FILE* stream, const QString& text)
{
    std::fflush(stream);
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        const bool shown = WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.utf16()),
                                         DWORD(text.size()), &written, nullptr)
            && written == DWORD(text.size());
        // The console's own error is no C library number; what it comes to is an I/O error.
        return shown ? 0 : EIO;
    }
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream)
            == std::size_t(bytes.size())
        && std::fflush(stream) == 0;
    return written ? 0 : (errno != 0 ? errno : EIO);
}

void ignore_closed_output()
{
    // Windows has no SIGPIPE: a write to a closed pipe only fails.
}

}  // namespace harvell::cli
