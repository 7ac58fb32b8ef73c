#include "app/file_names.h"

#include "jobs/files/safe_name.h"

#include <QCoreApplication>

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

QString proposed_dump_file(const QString& game, const QString& suffix)
{
    const QString name = safe_file_name(game);
    return name.isEmpty() ? QString() : name + QLatin1Char('.') + suffix;
}

}  // namespace harvell
