#include "app/console.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>

namespace harvell {

Console::Console(QWidget* parent)
    : QTextEdit(parent)
{
    setMinimumWidth(400);
    setReadOnly(true);

    QPalette console_palette = QApplication::palette();
    console_palette.setBrush(QPalette::Base, QBrush(QColor(112, 146, 190, 255)));
    setPalette(console_palette);

    setFont(QFont(QStringLiteral("Courier"), 9));
}

void Console::print_separator()
{
    append(QStringLiteral("<hr><br>"));
}

void Console::print_text(const QString& text)
{
    // append() takes a line for HTML only when it looks like markup, so plain text goes in as
    // escaped HTML of its own, spaces and line breaks kept.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    append(QStringLiteral("<span style=\"white-space:pre-wrap\">") + html
           + QStringLiteral("</span>"));
}

}  // namespace harvell
