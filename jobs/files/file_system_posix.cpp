/*
 * Wraps qt_error_string() and access(), whose errno is read at once, before another call can
 * overwrite it.
 */
#include "jobs/files/file_system.h"

#include <QFile>

#include <cerrno>

#include <unistd.h>

namespace harvell {

QString system_reason(int error)
{
    return qt_error_string(error);
}

QString write_refusal(const QString& path)
{
    const int denied = ::access(QFile::encodeName(path).constData(), W_OK);
    return denied == 0 ? QString() : system_reason(errno);
}

}  // namespace harvell
