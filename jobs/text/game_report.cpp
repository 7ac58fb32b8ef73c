/*
 * Words what is known of a game from a CartInfo alone, with no device access and no state kept
 * between calls. The found flag decides whether the catalogue's texts or the header's title are
 * used, both in the section and in the name. The section is put together from the single-line
 * functions below it.
 */
#include "jobs/text/game_report.h"

#include "cart/identify.h"

#include <QCoreApplication>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct GameReportText {
    Q_DECLARE_TR_FUNCTIONS(GameReportText)
};

// Only this exact value counts as color; any other system code is worded as monochrome.
constexpr int color_system_code = 0x10;

}  // namespace

bool is_color(const CartInfo& info)
{
    return info.system_code == color_system_code;
}

QStringList game_section(const CartInfo& info)
{
    QStringList lines = {GameReportText::tr("--Game cart information--")};
    if (info.found) {
        lines << GameReportText::tr("Description: %1").arg(info.description);
        lines << GameReportText::tr("Title: %1").arg(info.title);
        lines << GameReportText::tr("SIZE: %1KB").arg(info.size / 1024);
        // Tested only inside the found branch, since the caveat concerns the catalogue name
        // printed just above it.
        if (info.named_by_id_alone)
            lines << named_by_id_line(info);
    } else {
        lines << GameReportText::tr("Title: %1").arg(info.header_title);
    }
    lines << system_line(info);
    return lines;
}

QString system_line(const CartInfo& info)
{
    return is_color(info) ? GameReportText::tr("System: Color")
                          : GameReportText::tr("System: Monochrome");
}

QString named_by_id_line(const CartInfo& info)
{
    // The title goes in last, so a percent sign in it is not taken for a place marker.
    return GameReportText::tr("The name is taken from game id %1 alone, which no CRC-32 "
                              "confirms; the header's title is \"%2\".")
        .arg(info.game_id)
        .arg(info.header_title);
}

QString game_name(const CartInfo& info)
{
    // A game found by its id alone also takes the catalogue's description here, without the caveat
    // that the section adds.
    return info.found ? info.description : info.header_title;
}

}  // namespace harvell
