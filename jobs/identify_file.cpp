#include "jobs/identify_file.h"

#include "cart/identify.h"
#include "cart/known_dump_check.h"
#include "jobs/game_report.h"
#include "jobs/job_text.h"
#include "jobs/known_dump_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdint>

namespace harvell {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("IdentifyFile", text);
}

constexpr qint64 largest_image = 0x400000;  // the cartridge's whole address space

FileIdentification refused(const QString& why)
{
    return {false, {why}};
}

}  // namespace

FileIdentification identify_file(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Asked before opening it: opening a FIFO would wait for a writer.
    const QFileInfo about(path);
    if (!about.exists())
        return refused(tr("Can not identify %1: there is no such file.").arg(shown));
    if (about.isDir())
        return refused(tr("Can not identify %1: it is a folder, not a ROM file.").arg(shown));
    if (!about.isFile())
        return refused(tr("Can not identify %1: it is not a regular file.").arg(shown));
    if (about.size() == 0)
        return refused(tr("Can not identify %1: the file is empty.").arg(shown));
    if (about.size() > largest_image)
        return refused(tr("Can not identify %1: the file is larger than a cartridge (%2).")
                           .arg(shown, size_text(std::uint32_t(largest_image))));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(tr("Can not identify %1: %2").arg(shown, file.errorString()));
    // One byte more than the largest image: a file that grew meanwhile is still refused.
    const QByteArray bytes = file.read(largest_image + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(tr("Can not identify %1: %2").arg(shown, file.errorString()));
    if (bytes.isEmpty())
        return refused(tr("Can not identify %1: the file is empty.").arg(shown));
    if (bytes.size() > largest_image)
        return refused(tr("Can not identify %1: the file is larger than a cartridge (%2).")
                           .arg(shown, size_text(std::uint32_t(largest_image))));

    const auto* image = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = std::uint32_t(bytes.size());
    FileIdentification result{true, {tr("File: %1, %2.").arg(shown, size_text(size))}};

    // A file shorter than a cartridge head reads as an erased chip's 0xFF after its end.
    std::array<std::uint8_t, cart_head_size> head;
    head.fill(0xFF);
    std::copy_n(image, std::min<std::uint32_t>(size, cart_head_size), head.begin());
    CartInfo info;
    if (identify_cart(head.data(), info))
        result.lines << game_section(info);
    else
        result.lines << tr("No cartridge header: the file does not start with the console's "
                           "licence text.");
    result.lines << known_dump_lines(check_image(image, size), size);
    return result;
}

}  // namespace harvell
