#include "app/console.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>

namespace harvell {

namespace {

// Faces for the characters a fixed-width face lacks, Japanese above all: the system's own
// fallback finds them on Linux, not always on Windows.
const QStringList japanese_families
    = {QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo"), QStringLiteral("MS Gothic"),
       QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};

QFont with_fallbacks(QFont font)
{
    font.setFamilies(QStringList{font.family()} + japanese_families);
    return font;
}

// Courier, 9 points, as long as the system draws it fixed-width. Windows has it only as a
// bitmap face, which Qt does not draw and replaces with "Courier New"; where that is missing
// too (Wine), Windows hands out another face, proportional or, with no outline font to offer,
// none that draws at all. There the first installed fixed-pitch family of a list stands in.
QFont console_font()
{
    QFont courier(QStringLiteral("Courier"), 9);
    courier.setStyleHint(QFont::TypeWriter);
    if (QFontInfo(courier).fixedPitch())
        return courier;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const auto fixed_family = [](const QString& family) {
        return QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family);
    };
#else
    const QFontDatabase fonts;
    const auto fixed_family = [&fonts](const QString& family) {
        return fonts.hasFamily(family) && fonts.isFixedPitch(family);
    };
#endif
    const QStringList fixed_families
        = {QStringLiteral("Courier New"),     QStringLiteral("Consolas"),
           QStringLiteral("Lucida Console"),  QStringLiteral("DejaVu Sans Mono"),
           QStringLiteral("Liberation Mono"), QStringLiteral("Noto Mono")};
    for (const QString& family : fixed_families)
        if (fixed_family(family))
            return QFont(family, 9);
    return courier;
}

// The longest Info report (a flash cartridge with a game the catalogue knows) is 21 lines high
// with its blank lines and rule, a dump's result 16; 24 leave room for a line or two more that
// wrap in a narrower window. 100 columns fit every line but the save blocks' and a long path.
constexpr int hint_lines = 24;
constexpr int hint_columns = 100;

}  // namespace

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

    setFont(with_fallbacks(console_font()));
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
    scroll_to_end();
}

void Console::scroll_to_end()
{
    if (!follow_end_)
        return;
    // The document is laid out lazily, so lines appended in one go leave the scroll range
    // short of the end; asking for the size finishes the layout and updates the range.
    document()->documentLayout()->documentSize();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QSize Console::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int frame = 2 * frameWidth() + 2 * int(document()->documentMargin());
    return QSize(hint_columns * metrics.averageCharWidth() + frame
                     + verticalScrollBar()->sizeHint().width(),
                 hint_lines * metrics.lineSpacing() + frame);
}

QSize Console::minimumSizeHint() const
{
    const int frame = 2 * frameWidth() + 2 * int(document()->documentMargin());
    return QSize(minimumWidth(), least_lines * QFontMetrics(font()).lineSpacing() + frame);
}

void Console::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    scroll_to_end();
}

}  // namespace harvell
