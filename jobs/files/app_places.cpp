#include "jobs/files/app_places.h"

#include "jobs/files/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace harvell {

namespace {

const QString app_name = QStringLiteral("Harvell");

QString own_folder(QStandardPaths::StandardLocation where)
{
    return QDir(QStandardPaths::writableLocation(where)).filePath(app_name);
}

QByteArray contents_of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "NAME (N).ngf" for N from 2 on, NAME being `file`'s name without a number of its own.
QString numbered(const QString& file, int number)
{
    static const QRegularExpression numbered_stem(QStringLiteral("^(.*?)(?: \\(\\d+\\))?$"));
    const QFileInfo info(file);
    const QString stem = numbered_stem.match(info.completeBaseName()).captured(1);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(suffix);
}

// Moves the file `from` into the folder `to`, never over another file. False when it stays.
bool move_into(const QString& from, const QString& to)
{
    const QString name = QFileInfo(from).fileName();
    const QByteArray bytes = contents_of(from);
    for (int number = 1; number < 10000; ++number) {
        const QString target = QDir(to).filePath(number == 1 ? name : numbered(name, number));
        QString reason;
        switch (claim_new_name(from, target, reason)) {
        case NameClaim::claimed:
            // Where the filesystem could only add a name, the old one goes now.
            QFile::remove(from);
            return true;
        case NameClaim::in_use:
            if (contents_of(target) == bytes)
                return QFile::remove(from);
            continue;
        case NameClaim::failed:
            // Another filesystem: a copy, kept only when whole.
            if (!QFile::exists(target) && QFile::copy(from, target)) {
                if (contents_of(target) == bytes)
                    return QFile::remove(from);
                QFile::remove(target);
            }
            return false;
        }
    }
    return false;
}

}  // namespace

QString vault_folder()
{
    return QDir(own_folder(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("vault"));
}

QString settings_file()
{
    return QDir(own_folder(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("settings.ini"));
}

void carry_over_vault(const QString& from, const QString& to)
{
    const QDir old_vault(from);
    if (!old_vault.exists())
        return;
    const QFileInfoList games = old_vault.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& game : games) {
        const QString target = QDir(to).filePath(game.fileName());
        if (!QDir().mkpath(target))
            continue;
        const QFileInfoList files
            = QDir(game.filePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& file : files)
            move_into(file.filePath(), target);
        QDir().rmdir(game.filePath());  // only when empty
    }
    QDir().rmdir(from);
}

void carry_over_settings(QSettings& from, const QString& to)
{
    const QStringList keys = from.allKeys();
    if (keys.isEmpty() || QFileInfo::exists(to))
        return;
    QSettings now(to, QSettings::IniFormat);
    for (const QString& key : keys)
        now.setValue(key, from.value(key));
    now.sync();
    if (now.status() == QSettings::NoError)
        from.clear();
}

void carry_over_earlier_places()
{
    // Earlier versions named the organisation and the application "Harvell" both.
    const QString earlier = QDir(own_folder(QStandardPaths::GenericDataLocation)).filePath(app_name);
    carry_over_vault(QDir(earlier).filePath(QStringLiteral("vault")), vault_folder());
    QDir().rmdir(earlier);
    QSettings earlier_settings(QSettings::NativeFormat, QSettings::UserScope, app_name, app_name);
    carry_over_settings(earlier_settings, settings_file());
    earlier_settings.sync();
    // On Linux and Windows' INI fallback they were a file of their own, now empty.
    const QString earlier_file = earlier_settings.fileName();
    if (earlier_settings.allKeys().isEmpty() && QFileInfo(earlier_file).isFile())
        QFile::remove(earlier_file);
}

}  // namespace harvell
