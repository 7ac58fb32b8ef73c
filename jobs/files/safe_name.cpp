#include "jobs/files/safe_name.h"

#include <QRegularExpression>

namespace harvell {

namespace {

// Device names, which Windows keeps for itself whatever the suffix.
const QRegularExpression& device_name()
{
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
        QRegularExpression::CaseInsensitiveOption);
    return reserved;
}

bool printable(char c)
{
    return c >= 0x20 && c < 0x7F;
}

QString escape(char c)
{
    return QStringLiteral("_x")
        + QString::number(static_cast<unsigned char>(c), 16)
              .rightJustified(2, QLatin1Char('0'))
              .toUpper();
}

// The title byte by byte; `escaped(i)` says which printable bytes are escaped too.
template <typename Escaped> QString escaped_bytes(const QByteArray& title, Escaped escaped)
{
    QString text;
    for (int i = 0; i < title.size(); ++i) {
        const char c = title.at(i);
        // "_x" in the text is always an escape: a "_" before an "x" is one itself.
        const bool underscore_before_x = c == '_' && i + 1 < title.size() && title.at(i + 1) == 'x';
        if (!printable(c) || underscore_before_x || escaped(i))
            text += escape(c);
        else
            text += QLatin1Char(c);
    }
    return text;
}

}  // namespace

QString safe_file_name(const QString& text)
{
    QString name = text;
    // Path separators, what Windows forbids in a name, and control characters become spaces.
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    }
    name = name.simplified();
    // Windows drops trailing dots and spaces; a leading dot hides the file elsewhere.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    if (name.isEmpty())
        return QString();
    if (device_name().match(name).hasMatch())
        name += QLatin1Char('_');
    return name;
}

QString escaped_title(const QByteArray& title)
{
    return escaped_bytes(title, [](int) { return false; });
}

QString title_folder_name(const QByteArray& header_title)
{
    // Headers pad their titles with blanks: the padding is no part of the name, and earlier
    // versions named the folder without it, so a game's copies stay in one folder.
    QByteArray title = header_title;
    while (title.endsWith(' '))
        title.chop(1);
    const int last = int(title.size()) - 1;
    // Leading and trailing dots and blanks: Windows drops the trailing ones, a leading dot hides
    // the folder elsewhere.
    auto edge = [&title, last](int i) {
        int first_kept = 0;
        while (first_kept <= last && (title.at(first_kept) == '.' || title.at(first_kept) == ' '))
            ++first_kept;
        int last_kept = last;
        while (last_kept >= 0 && (title.at(last_kept) == '.' || title.at(last_kept) == ' '))
            --last_kept;
        return i < first_kept || i > last_kept;
    };
    const bool device = device_name().match(QString::fromLatin1(title)).hasMatch();
    return escaped_bytes(title, [&](int i) {
        return QByteArrayLiteral("/\\:*?\"<>|").contains(title.at(i)) || edge(i)
            || (device && i == last);
    });
}

}  // namespace harvell
