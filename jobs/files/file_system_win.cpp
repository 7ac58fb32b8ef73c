#include "jobs/files/file_system.h"

#include <cerrno>
#include <cstring>

#include <io.h>

namespace harvell {

namespace {

// The longest name a folder of NTFS, FAT or exFAT takes, in UTF-16 units. Qt reaches paths past
// MAX_PATH through their long form, so only the name is bounded.
constexpr int longest_name = 255;

}  // namespace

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

QString name_refusal(const QString&, const QString& name)
{
    return name.size() > longest_name ? system_reason(ENAMETOOLONG) : QString();
}

bool holds_no_files(const QString&)
{
    // Windows shows no kernel views as folders.
    return false;
}

void fail_writes_past_file_size_limit()
{
    // Windows has no file-size limit of the process: nothing to turn into an error.
}

}  // namespace harvell
