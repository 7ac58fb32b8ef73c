#include "jobs/game_report.h"

#include "cart/identify.h"

#include <QCoreApplication>

namespace harvell {

namespace {

// The report is the window's text: it is translated in the window's context.
QString tr(const char* text)
{
    return QCoreApplication::translate("Gui", text);
}

constexpr int color_system_code = 0x10;

}  // namespace

bool is_color(const CartInfo& info)
{
    return info.system_code == color_system_code;
}

QStringList game_section(const CartInfo& info)
{
    QStringList lines = {tr("--Game cart information--")};
    if (info.found) {
        lines << tr("Description: ") + info.description;
        lines << tr("Title: ") + info.title;
        lines << tr("SIZE: ") + QString::number(info.size / 1024) + tr("KB");
    } else {
        lines << tr("Title: ") + info.header_title;
    }
    lines << tr("System: ") + (is_color(info) ? tr("Color") : tr("Monochrome"));
    return lines;
}

QString game_name(const CartInfo& info)
{
    return info.found ? info.description : info.header_title;
}

}  // namespace harvell
