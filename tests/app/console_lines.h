// The console as the user reads it: one entry per visible line, "<hr>" for a rule.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

// Only the lines wholly in view without scrolling, when `in_view_only` is set.
inline QStringList console_lines(const QTextEdit& console, bool in_view_only = false)
{
    const int top = console.verticalScrollBar()->value();
    const int bottom = top + console.viewport()->height();
    QStringList lines;
    for (QTextBlock block = console.document()->begin(); block.isValid(); block = block.next()) {
        const QRectF place = console.document()->documentLayout()->blockBoundingRect(block);
        if (in_view_only && (place.top() < top || place.bottom() > bottom))
            continue;
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            lines << QStringLiteral("<hr>");
        else if (!block.text().trimmed().isEmpty())
            lines << block.text();
    }
    return lines;
}
