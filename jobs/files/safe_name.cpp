#include "jobs/files/safe_name.h"

#include <QRegularExpression>

namespace harvell {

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
    // Device names, which Windows keeps for itself whatever the suffix.
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
        QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch())
        name += QLatin1Char('_');
    return name;
}

}  // namespace harvell
