// What the vault's tests share: the time their copies are made at, and the copies a folder holds.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QTime>

namespace harvell::test {

inline const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0, 0), Qt::UTC);

// The names of the .ngf files in `folder`, in name order: the vault's copies of one game.
inline QStringList copies_in(const QString& folder)
{
    return QDir(folder).entryList({"*.ngf"}, QDir::Files, QDir::Name);
}

}  // namespace harvell::test
