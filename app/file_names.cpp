#include "app/file_names.h"

#include "jobs/files/safe_name.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct FileNamesText {
    Q_DECLARE_TR_FUNCTIONS(FileNamesText)
};

}  // namespace

// The filters' patterns are the dialogs' syntax, not text: only their names are translated.
QString rom_file_filter()
{
    return QStringLiteral("%1 (*.ngp *.ngpc *.ngc);;%2 (*)")
        .arg(FileNamesText::tr("NGP Roms"), FileNamesText::tr("All files"));
}

QString save_file_filter()
{
    return QStringLiteral("%1 (*.ngf);;%2 (*)")
        .arg(FileNamesText::tr("Save files"), FileNamesText::tr("All files"));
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
    const QString name = safe_file_name(game);
    return name.isEmpty() ? QString() : name + QLatin1Char('.') + suffix;
}

QString proposed_backup_file(const QString& game, const QDate& day)
{
    if (game.trimmed().isEmpty())
        return QString();
    return proposed_dump_file(
        QStringLiteral("%1 %2").arg(game.trimmed(), day.toString(Qt::ISODate)),
        QStringLiteral("ngf"));
}

bool is_rom_suffix(const QString& suffix)
{
    const QString lower = suffix.toLower();
    return lower == QLatin1String("ngp") || lower == QLatin1String("ngpc")
        || lower == QLatin1String("ngc");
}

}  // namespace harvell
