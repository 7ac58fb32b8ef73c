/*
 * Turns a line with markup into plain text by removing its tags and then decoding its entities; a
 * line without a tag comes back unchanged, entities included.
 */
#include "cli/plain_text.h"

#include <QRegularExpression>

namespace harvell::cli {

namespace {

QString decode_entities(QString text)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    QRegularExpressionMatch match;
    int from = 0;
    while ((match = numeric.match(text, from)).hasMatch()) {
        const QString code = match.captured(1);
        bool ok = false;
        const uint value = code.startsWith(QLatin1Char('x')) ? code.mid(1).toUInt(&ok, 16)
                                                             : code.toUInt(&ok, 10);
        // Zero, a number too big for uint and one above 0x10FFFF leave the entity as written.
        const QString replacement = ok && value > 0 && value <= 0x10FFFF
            ? QString::fromUcs4(&value, 1)
            : match.captured(0);
        text.replace(match.capturedStart(), match.capturedLength(), replacement);
        // The search resumes after the replacement; otherwise an entity left as written would
        // match forever.
        from = match.capturedStart() + replacement.size();
    }
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));  // last: "&amp;lt;" stays "&lt;"
    return text;
}

}  // namespace

QString plain_text(const QString& line)
{
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][A-Za-z0-9]*(\\s[^<>]*)?/?>"));
    if (!tag.match(line).hasMatch())
        return line;
    QString text = line;
    // Tags go first, so that angle brackets decoded from entities stay in the text and are not
    // taken for a tag.
    text.remove(tag);
    return decode_entities(text);
}

}  // namespace harvell::cli
