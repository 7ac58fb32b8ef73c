#include "app/file_names.h"

#include "jobs/safe_name.h"

#include <QCoreApplication>
#include <QFileInfo>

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
    const QString name = safe_file_name(game);
    return name.isEmpty() ? QString() : name + QLatin1Char('.') + suffix;
}

}  // namespace harvell
