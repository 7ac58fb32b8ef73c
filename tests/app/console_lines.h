// The console as the user reads it: one entry per visible line, "<hr>" for a rule.
#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

inline QStringList console_lines(const QTextEdit& console)
{
    QStringList lines;
    for (QTextBlock block = console.document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            lines << QStringLiteral("<hr>");
        else if (!block.text().trimmed().isEmpty())
            lines << block.text();
    }
    return lines;
}
