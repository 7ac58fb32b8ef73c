// When things happen, as the jobs see it: the time now, in UTC, which does not jump with the time
// zone or daylight saving time, and the zone the user reads times in. A front end's session holds
// one; tests put in their own.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <functional>

namespace harvell {

struct Clock {
    std::function<QDateTime()> now_utc = [] { return QDateTime::currentDateTimeUtc(); };
    QTimeZone zone = QTimeZone::systemTimeZone();

    // `time` as the user's clock on the wall shows it.
    QDateTime local(const QDateTime& time) const { return time.toTimeZone(zone); }
    // "2026-12-16 21:00:00": `time` on the user's clock, as the listings show it.
    QString shown(const QDateTime& time) const
    {
        return local(time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
};

}  // namespace harvell
