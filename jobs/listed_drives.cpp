/*
 * Splits one environment variable into drives; Windows needs ';' because its paths hold ':' after
 * the drive letter.
 */
#include "jobs/listed_drives.h"

#include <QByteArray>
#include <QtGlobal>

namespace harvell {

std::vector<Drive> drives_listed_in_environment()
{
    // When the variable is unset this is a null QByteArray, whose constData() still points at an
    // empty string.
    const QByteArray value = qgetenv("HARVELL_DRIVES");
#ifdef Q_OS_WIN
    return drives_from_list(value.constData(), ';', "/\\");
#else
    return drives_from_list(value.constData(), ':', "/");
#endif
}

}  // namespace harvell
