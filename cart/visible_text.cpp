/*
 * Rewrites outside text with escapes in place of unsuitable characters: visible_bytes admits a
 * fixed ASCII range, visible_text goes by Unicode category.
 */
#include "cart/visible_text.h"

namespace harvell {

namespace {

QString hex(uint code, int digits)
{
    return QStringLiteral("%1").arg(code, digits, 16, QLatin1Char('0')).toUpper();
}

QString escape(uint code)
{
    return code < 0x100 ? QStringLiteral("\\x") + hex(code, 2)
                        : QStringLiteral("\\u") + hex(code, 4);
}

bool breaks_a_line(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

}  // namespace

QString visible_bytes(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Without the unsigned step, a signed char holding 0xE9 would widen to 0xFFFFFFE9 and be
        // escaped with eight digits.
        const auto code = uint(static_cast<unsigned char>(byte));
        if (code == '\\')
            text += QStringLiteral("\\\\");
        else if (code >= 0x20 && code < 0x7F)
            text += QLatin1Char(byte);
        else
            text += escape(code);
    }
    return text;
}

QString visible_text(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (breaks_a_line(c))
            shown += escape(c.unicode());
        else
            shown += c;
    }
    return shown;
}

}  // namespace harvell
