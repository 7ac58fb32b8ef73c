#include "cli/text_wrap.h"

namespace harvell::cli {

namespace {

// East Asian wide characters: CJK ideographs, kana, Hangul, full-width forms.
bool is_wide(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF)
        || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF)
        || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
        || (u >= 0xFFE0 && u <= 0xFFE6);
}

// Punctuation no line may start with, and punctuation no line may end with.
bool closes(QChar c)
{
    return QStringLiteral(
               "、。，．・：；？！）」』】〕ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.:;?!)")
        .contains(c);
}

bool opens(QChar c)
{
    return QStringLiteral("（「『【〔(").contains(c);
}

struct Piece {
    QString text;
    bool after_space;  // a space separates it from the piece before
};

// A word splits between two characters where either is wide, unless the second closes or the
// first opens.
void split_word(const QString& word, QList<Piece>& pieces)
{
    int start = 0;
    for (int i = 1; i < word.size(); ++i) {
        const QChar before = word.at(i - 1);
        const QChar here = word.at(i);
        if ((is_wide(before) || is_wide(here)) && !closes(here) && !opens(before)) {
            pieces.append({word.mid(start, i - start), start == 0});
            start = i;
        }
    }
    pieces.append({word.mid(start), start == 0});
}

}  // namespace

int display_width(const QString& text)
{
    int width = 0;
    for (const QChar c : text)
        width += is_wide(c) ? 2 : 1;
    return width;
}

QStringList wrap_text(const QString& text, int width)
{
    QList<Piece> pieces;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        split_word(word, pieces);
    QStringList lines;
    QString line;
    int used = 0;
    for (const Piece& piece : pieces) {
        const int gap = piece.after_space && !line.isEmpty() ? 1 : 0;
        const int wide = display_width(piece.text);
        if (!line.isEmpty() && used + gap + wide > width) {
            lines << line;
            line = piece.text;
            used = wide;
            continue;
        }
        if (gap > 0)
            line += QLatin1Char(' ');
        line += piece.text;
        used += gap + wide;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

}  // namespace harvell::cli
