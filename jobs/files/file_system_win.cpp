#include "jobs/files/file_system.h"

#include <cerrno>
#include <cstring>

#include <io.h>

namespace harvell {

QString system_reason(int error)
{
    // qt_error_string() takes Windows' error codes there, not the C library's.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString write_refusal(const QString& path)
{
    const int denied = ::_waccess(reinterpret_cast<const wchar_t*>(path.utf16()), 2);
    return denied == 0 ? QString() : system_reason(errno);
}

}  // namespace harvell
