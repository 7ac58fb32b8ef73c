#include "app/file_names.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace harvell {

QString rom_file_filter()
{
    return QCoreApplication::translate("harvell", "NGP Roms (*.ngp *.ngpc *.ngc);;All files (*)");
}

QString save_file_filter()
{
    return QCoreApplication::translate("harvell", "Save files (*.ngf);;All files (*)");
}

QString with_default_suffix(const QString& file, const QString& suffix)
{
    // "game." was typed with a suffix, an empty one: left as it is.
    if (!QFileInfo(file).suffix().isEmpty() || file.endsWith(QLatin1Char('.')))
        return file;
    return file + QLatin1Char('.') + suffix;
}

QString proposed_dump_file(const QString& game, const QString& suffix)
{
    QString name = game;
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
    return name + QLatin1Char('.') + suffix;
}

}  // namespace harvell
