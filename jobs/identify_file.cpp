#include "jobs/identify_file.h"

#include "cart/identify.h"
#include "cart/image_hashes.h"
#include "cart/known_dump_check.h"
#include "cart/visible_text.h"
#include "jobs/files/user_files.h"
#include "jobs/text/game_report.h"
#include "jobs/text/job_text.h"
#include "jobs/text/known_dump_text.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <array>
#include <cstdint>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct IdentifyFileText {
    Q_DECLARE_TR_FUNCTIONS(IdentifyFileText)
};

constexpr qint64 largest_image = 0x400000;  // the cartridge's whole address space

FileIdentification refused(const QString& why)
{
    return {false, {why}, std::nullopt};
}

}  // namespace

FileIdentification identify_file(const QString& path)
{
    const QString shown = visible_text(QDir::toNativeSeparators(path));
    // One byte more than the largest image: a file that grew meanwhile is still refused.
    const InputFile rom = read_input_file(path, InputKind::rom, largest_image + 1);
    if (!rom.problem.isEmpty())
        return refused(rom.problem);
    const QByteArray& bytes = rom.bytes;
    if (bytes.size() > largest_image)
        return refused(IdentifyFileText::tr("The file %1 is larger than a cartridge (%2).")
                           .arg(shown, size_text(std::uint32_t(largest_image))));

    const auto* image = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = std::uint32_t(bytes.size());
    FileIdentification result{
        true, {IdentifyFileText::tr("File: %1, %2.").arg(shown, size_text(size))}, std::nullopt};

    // A file shorter than a cartridge head reads as an erased chip's 0xFF after its end.
    std::array<std::uint8_t, cart_head_size> head;
    head.fill(0xFF);
    std::copy_n(image, std::min<std::uint32_t>(size, cart_head_size), head.begin());
    const ImageCheck check = check_image(image, size);
    CartInfo info;
    if (identify_cart(head.data(), info)) {
        info.named_by_id_alone = info.named_by_id_alone && !confirms_game(check, info);
        result.lines << game_section(info);
    } else {
        result.lines << IdentifyFileText::tr(
            "No cartridge header: the file does not start with the console's "
            "licence text.");
    }
    result.lines << known_dump_lines(check, size);
    result.image = summarise_image(hash_image(image, size), size, check);
    return result;
}

}  // namespace harvell
