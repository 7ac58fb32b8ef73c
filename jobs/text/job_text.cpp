/*
 * Formats addresses and sizes as short strings, choosing the unit by whether the size divides
 * evenly by 1024.
 */
#include "jobs/text/job_text.h"

#include <QCoreApplication>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct JobText {
    Q_DECLARE_TR_FUNCTIONS(JobText)
};

}  // namespace

QString hex_address(std::uint32_t address)
{
    // The prefix stays outside toUpper() so that its x remains lower-case. Six is a minimum width:
    // 0x2000 gives 0x002000.
    return QStringLiteral("0x")
        + QStringLiteral("%1").arg(address, 6, 16, QLatin1Char('0')).toUpper();
}

QString size_text(std::uint32_t bytes)
{
    // 1536 is written as bytes, not as a rounded 1 KiB.
    if (bytes % 1024 == 0)
        return JobText::tr("%1 KiB").arg(bytes / 1024);
    return JobText::tr("%1 bytes").arg(bytes);
}

QString size_field(std::uint32_t bytes)
{
    if (bytes % 1024 == 0)
        return QString::number(bytes / 1024) + QStringLiteral("KB");
    return QString::number(bytes) + QStringLiteral("B");
}

}  // namespace harvell
