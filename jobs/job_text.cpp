/*
 * Turns addresses and byte counts into short text for the jobs' lines.
 */
#include "jobs/job_text.h"

#include <QCoreApplication>

namespace harvell {

QString hex_address(std::uint32_t address)
{
    // The prefix is added after toUpper() so its x stays lower case: 0x4000 gives "0x004000". Six
    // is a minimum width; longer values are not cut.
    return QStringLiteral("0x")
        + QStringLiteral("%1").arg(address, 6, 16, QLatin1Char('0')).toUpper();
}

QString size_text(std::uint32_t bytes)
{
    // 8192 gives "8 KiB", 1000 gives "1000 bytes", and 0 counts as whole: "0 KiB".
    if (bytes % 1024 == 0)
        return QCoreApplication::translate("JobText", "%1 KiB").arg(bytes / 1024);
    return QCoreApplication::translate("JobText", "%1 bytes").arg(bytes);
}

QString size_field(std::uint32_t bytes)
{
    if (bytes % 1024 == 0)
        return QString::number(bytes / 1024) + QStringLiteral("KB");
    return QString::number(bytes) + QStringLiteral("B");
}

}  // namespace harvell
