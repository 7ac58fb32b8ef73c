#include "jobs/reader_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace harvell {

namespace {

// A holder can let go between our attempt and our look at the file: try again a few times
// before reporting a holder that could not be named.
constexpr int take_attempts = 3;

// The reader's root as one string whatever way it was written (a symbolic link, "..", a
// trailing slash): two processes that name the same folder differently share the lock.
QString canonical_root(const std::string& root)
{
    QString path = QString::fromLocal8Bit(root.c_str());
    if (path.endsWith(QLatin1Char(':')))
        path += QLatin1Char('/');  // a drive named by its letter alone means its root
    const QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    canonical = canonical.toLower();  // the file system ignores case
#endif
    return canonical;
}

}  // namespace

QString ReaderLock::default_folder()
{
    // The temporary folder, not the desktop's runtime folder: a CLI run through sudo has no
    // runtime folder of the user's, and it must still see the window's lock on the same reader.
    return QDir::tempPath();
}

QString ReaderLock::file_for(const QString& folder, const std::string& root)
{
    const QByteArray hash
        = QCryptographicHash::hash(canonical_root(root).toUtf8(), QCryptographicHash::Sha1)
              .toHex()
              .left(16);
    return QDir(folder).filePath(
        QStringLiteral("harvell-reader-%1.lock").arg(QString::fromLatin1(hash)));
}

ReaderLock::ReaderLock(const QString& file)
    : path_(file),
      file_(file)
{
    // A job can run for many minutes without touching the file: only a holder that no longer
    // exists makes a lock stale, never its age.
    file_.setStaleLockTime(0);
}

ReaderLock::Outcome ReaderLock::take()
{
    for (int attempt = 0; attempt < take_attempts; ++attempt) {
        if (file_.tryLock(0))
            return Outcome::taken;
        if (file_.error() != QLockFile::LockFailedError)
            return Outcome::failed;
        QString host;
        QString application;
        if (file_.getLockInfo(&holder_, &host, &application))
            return Outcome::held_elsewhere;
    }
    holder_ = 0;
    return Outcome::held_elsewhere;
}

}  // namespace harvell
