#include "app/console.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QScrollBar>
#include <QTextDocument>

namespace harvell {

Console::Console(QWidget* parent)
    : QTextEdit(parent)
{
    setMinimumWidth(400);
    setReadOnly(true);
    // Only the user moves the scroll bar through actions: reading older output stops the
    // following, coming back to the end resumes it.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        follow_end_ = verticalScrollBar()->sliderPosition() >= verticalScrollBar()->maximum();
    });

    QPalette console_palette = QApplication::palette();
    console_palette.setBrush(QPalette::Base, QBrush(QColor(112, 146, 190, 255)));
    setPalette(console_palette);

    setFont(QFont(QStringLiteral("Courier"), 9));
}

void Console::print_separator()
{
    append_line(QStringLiteral("<hr><br>"));
}

void Console::print_text(const QString& text)
{
    // append() takes a line for HTML only when it looks like markup, so plain text goes in as
    // escaped HTML of its own, spaces and line breaks kept.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    append_line(QStringLiteral("<span style=\"white-space:pre-wrap\">") + html
                + QStringLiteral("</span>"));
}

void Console::append_line(const QString& html)
{
    append(html);
    if (!follow_end_)
        return;
    // The document is laid out lazily, so lines appended in one go leave the scroll range
    // short of the end; asking for the size finishes the layout and updates the range.
    document()->documentLayout()->documentSize();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace harvell
