#include "jobs/image_summary.h"

#include "cart/image_hashes.h"
#include "cart/known_dump_check.h"
#include "jobs/text/known_dump_text.h"

namespace harvell {

ImageSummary summarise_image(const ImageHashes& hashes, std::uint32_t size, const ImageCheck& check,
                             const ImageCheck* clean)
{
    ImageSummary summary;
    summary.size = size;
    summary.crc32 = QStringLiteral("%1").arg(hashes.crc32, 8, 16, QLatin1Char('0')).toUpper();
    summary.md5 = QString::fromStdString(hashes.md5);
    summary.sha1 = QString::fromStdString(hashes.sha1);
    summary.sha256 = QString::fromStdString(hashes.sha256);
    const QStringList lines = verdict_lines(check, size, clean);
    for (std::size_t i = 0; i < check.verdicts.size(); ++i) {
        const DumpVerdict& verdict = check.verdicts[i];
        const DumpVerdict* cleaned = clean ? &clean->verdicts.at(i) : nullptr;
        VerdictSummary shown;
        shown.database = QString::fromUtf8(verdict.database->name);
        shown.version = QString::fromUtf8(verdict.database->version);
        shown.once_cleaned = !verdict.match && cleaned && cleaned->match;
        const KnownDump* match = shown.once_cleaned ? cleaned->match : verdict.match;
        shown.match = match ? QString::fromUtf8(match->name) : QString();
        shown.line = lines.value(int(i));
        summary.verdicts << shown;
    }
    return summary;
}

}  // namespace harvell
