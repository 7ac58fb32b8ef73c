/*
 * Words the result of looking an image up in the known-dump databases. Each verdict becomes one
 * line, which may draw on the verdict at the same position in a second check, made of the image
 * with its save blocks taken as erased. The full text puts the checksums first, then the verdict
 * lines, then a hint when neither check matched. The list of databases is built separately, from
 * the tables themselves.
 */
#include "jobs/text/known_dump_text.h"

#include "cart/known_dump_check.h"
#include "jobs/text/job_text.h"

#include <QCoreApplication>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct KnownDumpText {
    Q_DECLARE_TR_FUNCTIONS(KnownDumpText)
};

// "No-Intro 2026.08.01", "MAME software list".
QString label(const DumpDatabase& database)
{
    QString text = QString::fromUtf8(database.name);
    // Without a version the name stands alone, with no trailing blank.
    if (database.version[0] != '\0')
        text += QLatin1Char(' ') + QString::fromUtf8(database.version);
    return text;
}

QString verdict_line(const DumpVerdict& verdict, std::uint32_t size, const DumpVerdict* clean)
{
    const QString database = label(*verdict.database);
    // The image's own match comes first; the clean one counts only where that is missing. It is
    // tested before the larger entry, so a clean match is never reported as no entry.
    if (!verdict.match && clean && clean->match)
        return KnownDumpText::tr("%1: matches %2 once its save blocks are taken as erased: this "
                                 "cartridge holds saves")
            .arg(database, QString::fromUtf8(clean->match->name));
    // A known dump may be smaller than the image. A 1 MiB entry matched in a 2 MiB image is worded
    // as a match in the first 1024 KiB of this 2048 KiB image.
    if (const KnownDump* match = verdict.match) {
        const QString name = QString::fromUtf8(match->name);
        if (match->size == size)
            return KnownDumpText::tr("%1: matches %2").arg(database, name);
        return KnownDumpText::tr("%1: matches %2 in the first %3 of this %4 image")
            .arg(database, name, size_text(match->size), size_text(size));
    }
    // The game id is named: some ids stand for two games in a database.
    if (const KnownDump* larger = verdict.larger)
        return KnownDumpText::tr(
                   "%1: no entry; for game id %2 it lists %3 at %4, larger than this %5 image")
            .arg(database, QString::number(larger->game_id), QString::fromUtf8(larger->name),
                 size_text(larger->size), size_text(size));
    return KnownDumpText::tr("%1: no entry").arg(database);
}

}  // namespace

QStringList verdict_lines(const ImageCheck& check, std::uint32_t size, const ImageCheck* clean)
{
    QStringList lines;
    // The two checks are paired by index, so clean must hold its verdicts in the same order and at
    // least as many; at() throws if it is shorter.
    for (std::size_t i = 0; i < check.verdicts.size(); ++i)
        lines << verdict_line(check.verdicts[i], size, clean ? &clean->verdicts.at(i) : nullptr);
    return lines;
}

bool clean_matches(const ImageCheck& check, const ImageCheck* clean)
{
    if (!clean)
        return false;
    for (std::size_t i = 0; i < check.verdicts.size(); ++i)
        if (!check.verdicts[i].match && clean->verdicts.at(i).match)
            return true;
    return false;
}

QStringList known_dump_lines(const ImageCheck& check, std::uint32_t size, const ImageCheck* clean)
{
    const QString crc = QStringLiteral("%1").arg(check.crc32, 8, 16, QLatin1Char('0')).toUpper();
    QStringList lines;
    // An empty SHA-1 means that it could not be computed, and the CRC-32 is still reported.
    if (check.sha1.empty())
        lines << KnownDumpText::tr("CRC-32 %1 (no SHA-1: libgcrypt cannot compute it).").arg(crc);
    else
        lines << KnownDumpText::tr("CRC-32 %1, SHA-1 %2.")
                     .arg(crc, QString::fromStdString(check.sha1));
    lines << verdict_lines(check, size, clean);
    // A clean match already explains the difference by the saves, so the hint would only repeat
    // it.
    if (!check.any_match() && !clean_matches(check, clean))
        lines << KnownDumpText::tr(
            "A cartridge that has been played keeps its saves in its flash, so its dump "
            "can differ from the known one.");
    return lines;
}

QStringList database_lines()
{
    QStringList lines;
    for (const DumpDatabase& database : dump_databases()) {
        const QString name = QString::fromUtf8(database.name);
        const QString version = QString::fromUtf8(database.version);
        lines << (version.isEmpty()
                      ? KnownDumpText::tr("%1: %n dumps", nullptr, int(database.count)).arg(name)
                      : KnownDumpText::tr("%1 %2: %n dumps", nullptr, int(database.count))
                            .arg(name, version));
    }
    return lines;
}

}  // namespace harvell
