#include "jobs/listed_drives.h"

#include <QByteArray>
#include <QtGlobal>

namespace harvell {

std::vector<Drive> drives_listed_in_environment()
{
    // A path list as Windows writes one: ';' between entries, either slash in a path.
    const QByteArray value = qgetenv("HARVELL_DRIVES");
    return drives_from_list(value.constData(), ';', "/\\");
}

}  // namespace harvell
