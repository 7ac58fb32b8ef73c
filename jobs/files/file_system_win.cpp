#include "jobs/files/file_system.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

#include <io.h>
#include <windows.h>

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

NameClaim claim_new_name(const QString& from, const QString& to, QString& reason)
{
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name in use, in the one call.
    if (::MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                      reinterpret_cast<const wchar_t*>(to.utf16()), MOVEFILE_WRITE_THROUGH))
        return NameClaim::claimed;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return NameClaim::in_use;
    reason = qt_error_string(int(error));
    return NameClaim::failed;
}

bool sync_to_disk(QFileDevice& file)
{
    return file.flush() && (file.handle() < 0 || ::_commit(file.handle()) == 0);
}

void fail_writes_past_file_size_limit()
{
    // Windows has no file-size limit of the process: nothing to turn into an error.
}

}  // namespace harvell
