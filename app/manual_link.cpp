/*
 * Tries two paths relative to the running program's folder, in order, and returns the first
 * regular file as an absolute file URL, otherwise an empty QUrl.
 */
#include "app/manual_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace harvell {

QUrl manual_link()
{
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& manual :
         {program.filePath(QStringLiteral("README.txt")),
          program.filePath(QStringLiteral("../share/doc/harvell/README.md"))})
        if (QFileInfo(manual).isFile())
            return QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath());
    return QUrl();
}

}  // namespace harvell
