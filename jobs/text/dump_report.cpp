/*
 * Builds the text of a dump's report from an already filled DumpReport. dump_report_text() lays
 * out the sections in a fixed order: file and hashes, the caller's notes, timing and software,
 * cartridge, header, verdict, blocks read again. Two list builders supply the cartridge and header
 * sections, and small helpers turn single values into words. An uncomputed digest, an absent
 * header or an empty block list still gets its line, so that the report tells "none" apart from
 * something left out.
 */
#include "jobs/text/dump_report.h"

#include "cart/identify.h"
#include "cart/image_hashes.h"
#include "cart/visible_text.h"
#include "device/cartridge_probe.h"
#include "jobs/text/game_report.h"
#include "jobs/text/job_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct DumpReportText {
    // Gives the free functions below a static tr(), as they belong to no QObject class that would
    // supply one.
    Q_DECLARE_TR_FUNCTIONS(DumpReportText)
};

QString hex_byte(std::uint8_t byte)
{
    // The prefix is joined after toUpper(), so its x stays small: 10 becomes "0a", then "0A", then
    // "0x0A".
    return QStringLiteral("0x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

QString digest_text(const std::string& digest)
{
    // An empty digest stands for one that could not be computed; the report then says so in place
    // of the hex digits.
    return digest.empty() ? DumpReportText::tr("not available (libgcrypt cannot compute it)")
                          : QString::fromStdString(digest);
}

QString kind_text(CartridgeKind kind)
{
    switch (kind) {
    case CartridgeKind::empty_slot: return DumpReportText::tr("no cartridge");
    case CartridgeKind::game: return DumpReportText::tr("game cartridge (no flash chip answered)");
    case CartridgeKind::flash: return DumpReportText::tr("rewritable flash cartridge");
    case CartridgeKind::sold_with_game:
        return DumpReportText::tr("flash cartridge sold with its game (its chips protect blocks)");
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return QString();
}

QString content_text(SaveContent content)
{
    switch (content) {
    case SaveContent::data: return DumpReportText::tr("holds data");
    case SaveContent::erased: return DumpReportText::tr("erased");
    case SaveContent::none:
    // Both cases leave the switch for the shared text below, so a block marked none is also
    // reported as not read.
    case SaveContent::not_read: break;
    }
    return DumpReportText::tr("not read");
}

// "1.5 seconds, 341 KiB a second"; a time too short to measure gives no rate.
QString time_text(qint64 elapsed_ms, std::uint32_t size)
{
    const double seconds = double(elapsed_ms) / 1000.0;
    // Returning here also keeps the division below from dividing by zero.
    if (elapsed_ms <= 0)
        return DumpReportText::tr("%1 seconds").arg(seconds, 0, 'f', 1);
    // For example, 524288 bytes in 1500 ms are 512 KiB in 1.5 s, or 341.3, shown as 341.
    const double kib_per_s = double(size) / 1024.0 / seconds;
    //: %1 is the time taken, %2 the rate.
    return DumpReportText::tr("%1 seconds, %2 KiB a second")
        .arg(seconds, 0, 'f', 1)
        .arg(kib_per_s, 0, 'f', 0);
}

QStringList cartridge_lines(const DumpReport& report)
{
    const CartridgeProbe& probe = *report.probe;
    QStringList lines = {DumpReportText::tr("Cartridge: %1").arg(kind_text(probe.kind))};
    for (std::size_t i = 0; i < probe.chips.size(); ++i) {
        const ProbedChip& chip = probe.chips[i];
        // The index fills %1 first; the call with four strings then fills %2 to %5 in one pass, so
        // text put in is not searched for further markers.
        lines << DumpReportText::tr("Chip %1 at %2: maker %3, device %4, type %5")
                     .arg(i)
                     .arg(hex_address(chip.base), hex_byte(chip.id.maker), hex_byte(chip.id.device),
                          hex_byte(chip.id.type));
    }
    QStringList blocks;
    for (const FlashSector& block : probe.protected_blocks())
        blocks << QStringLiteral("%1 %2").arg(hex_address(block.address), size_text(block.size));
    lines << DumpReportText::tr("Protected blocks: %1")
                 .arg(blocks.isEmpty() ? DumpReportText::tr("none")
                                       : blocks.join(QLatin1String(", ")));
    QStringList saves;
    for (const MapBlock& block : report.save_blocks)
        saves << QStringLiteral("%1 %2 (%3)")
                     .arg(hex_address(block.address), size_text(block.size),
                          content_text(block.save));
    lines << DumpReportText::tr("Save blocks: %1")
                 .arg(saves.isEmpty() ? DumpReportText::tr("none")
                                      : saves.join(QLatin1String(", ")));
    return lines;
}

QStringList header_lines(const CartInfo* game)
{
    if (!game)
        return {DumpReportText::tr("Header: none (the cartridge does not start with the "
                                   "console's licence text)")};
    QStringList lines = {
        DumpReportText::tr("Licence text: %1").arg(game->licence),
        DumpReportText::tr("Game id: %1").arg(game->game_id),
        DumpReportText::tr("Version: %1").arg(game->version),
        system_line(*game),
        DumpReportText::tr("Title: %1").arg(game->header_title),
    };
    if (game->found)
        lines << DumpReportText::tr("Catalogue: %1").arg(game->description);
    if (game->named_by_id_alone)
        lines << named_by_id_line(*game);
    return lines;
}

}  // namespace

// report.hashes and report.probe must be set, as both are dereferenced on the way; report.game may
// be null, which header_lines() answers with a single line.
QString dump_report_text(const DumpReport& report)
{
    const ImageHashes& hashes = *report.hashes;
    // The CRC is padded to eight digits, so 0x1A2B reads 00001A2B and leading zeros are not lost.
    QStringList lines = {
        DumpReportText::tr("Harvell dump report"),
        QString(),
        DumpReportText::tr("File: %1").arg(visible_text(QFileInfo(report.file).fileName())),
        DumpReportText::tr("Folder: %1")
            .arg(visible_text(QDir::toNativeSeparators(QFileInfo(report.file).absolutePath()))),
        DumpReportText::tr("Size: %1 bytes (%2)").arg(report.size).arg(size_text(report.size)),
        QStringLiteral("CRC-32: %1")
            .arg(QStringLiteral("%1").arg(hashes.crc32, 8, 16, QLatin1Char('0')).toUpper()),
        QStringLiteral("MD5: %1").arg(digest_text(hashes.md5)),
        QStringLiteral("SHA-1: %1").arg(digest_text(hashes.sha1)),
        QStringLiteral("SHA-256: %1").arg(digest_text(hashes.sha256)),
    };
    lines << report.notes;
    // Qt's ISO format leaves the offset out of a local time. Converting the start to its own
    // offset keeps the clock reading and adds the offset, such as +02:00.
    lines << QString()
          << DumpReportText::tr("Dumped: %1")
                 .arg(report.started.toOffsetFromUtc(report.started.offsetFromUtc())
                          .toString(Qt::ISODate))
          << DumpReportText::tr("Time taken: %1").arg(time_text(report.elapsed_ms, report.size))
          << DumpReportText::tr("Software: Harvell %1, Qt %2, %3")
                 .arg(QStringLiteral(HARVELL_VERSION), QString::fromLatin1(qVersion()),
                      visible_text(QSysInfo::prettyProductName()))
          << DumpReportText::tr("Reader firmware: %1").arg(report.firmware) << QString();
    lines << cartridge_lines(report) << QString();
    lines << header_lines(report.game) << QString();
    lines << report.verdict_lines;
    // Without rereads a line still says so, so this last section is not empty.
    lines << (report.reread_lines.isEmpty()
                  ? QStringList{DumpReportText::tr("Blocks read again: none")}
                  : report.reread_lines);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace harvell
