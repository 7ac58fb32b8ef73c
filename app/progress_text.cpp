/*
 * Turns a phase, its counts and elapsed milliseconds into translated text, keeping no state
 * between calls. During a job, progress_line() takes the counts from amount() and adds a rate and
 * the time left when they can be worked out. Both that line and finished_line() word their times
 * through duration_text().
 */
#include "app/progress_text.h"

#include <QCoreApplication>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct ProgressText {
    Q_DECLARE_TR_FUNCTIONS(ProgressText)
};

// These three phases count sectors or blocks, so a rate in KiB would be meaningless for them.
bool counts_bytes(JobPhase phase)
{
    return phase != JobPhase::erasing && phase != JobPhase::reading_saves
        && phase != JobPhase::restoring;
}

QString amount(JobPhase phase, int done, int total)
{
    switch (phase) {
    case JobPhase::reading:
        return ProgressText::tr("Reading: %1 of %2 KiB").arg(done / 1024).arg(total / 1024);
    case JobPhase::writing:
        return ProgressText::tr("Writing: %1 of %2 KiB").arg(done / 1024).arg(total / 1024);
    case JobPhase::checking:
        return ProgressText::tr("Checking: %1 of %2 KiB").arg(done / 1024).arg(total / 1024);
    case JobPhase::erasing:
        // %n takes the total, so the translation picks its plural form by the total and not by
        // what is done.
        return ProgressText::tr("Erasing: %1 of %n sectors", nullptr, total).arg(done);
    case JobPhase::reading_saves:
        return ProgressText::tr("Reading the saves: %1 of %n blocks", nullptr, total).arg(done);
    case JobPhase::restoring:
        return ProgressText::tr("Restoring: %1 of %n blocks", nullptr, total).arg(done);
    }
    return QString();
}

}  // namespace

QString bar_format(JobPhase phase)
{
    switch (phase) {
    case JobPhase::reading: return ProgressText::tr("Reading %p%");
    case JobPhase::erasing: return ProgressText::tr("Erasing %p%");
    case JobPhase::writing: return ProgressText::tr("Writing %p%");
    case JobPhase::checking: return ProgressText::tr("Checking %p%");
    case JobPhase::reading_saves: return ProgressText::tr("Reading the saves %p%");
    case JobPhase::restoring: return ProgressText::tr("Restoring %p%");
    }
    return QStringLiteral("%p%");
}

QString bar_end_format(bool succeeded, bool stopped)
{
    // Success is tested first, so `stopped` matters only for a job that did not succeed.
    if (succeeded)
        return ProgressText::tr("Done %p%");
    return stopped ? ProgressText::tr("Stopped at %p%") : ProgressText::tr("Failed at %p%");
}

QString duration_text(qint64 ms)
{
    // Rounds to the nearest second before choosing the form: 59,499 ms gives 59 seconds, 59,500 ms
    // gives "1 min 00 s".
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds < 60)
        return ProgressText::tr("%n seconds", nullptr, int(seconds));
    return ProgressText::tr("%1 min %2 s")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString progress_line(JobPhase phase, int done, int total, qint64 elapsed_ms)
{
    // With no total counted yet the line reads 0 of 0, whatever `done` is.
    if (total <= 0)
        return amount(phase, 0, 0);
    const QString line = amount(phase, done, total);
    // Also keeps both divisors below, `done` and `elapsed_ms`, above zero.
    if (elapsed_ms < 1000 || done <= 0 || done >= total)
        return line;
    // Assumes the rest goes at the average pace so far: 1 of 4 MiB in 8000 ms leaves 8000 * 3 MiB
    // / 1 MiB = 24,000 ms, at 128 KiB/s. The product is taken in 64 bits, as it can pass the range
    // of an int.
    const qint64 left_ms = elapsed_ms * (qint64(total) - done) / done;
    if (!counts_bytes(phase))
        //: %1 is what is done, %2 the time left.
        return ProgressText::tr("%1, %2 left").arg(line, duration_text(left_ms));
    const qint64 kib_per_s = qint64(done) * 1000 / 1024 / elapsed_ms;
    //: %1 is what is done, %2 the rate in KiB a second, %3 the time left.
    return ProgressText::tr("%1, %2 KiB/s, %3 left")
        .arg(line)
        .arg(kib_per_s)
        .arg(duration_text(left_ms));
}

QString finished_line(bool succeeded, bool stopped, qint64 elapsed_ms)
{
    const QString took = duration_text(elapsed_ms);
    if (succeeded)
        return ProgressText::tr("Done in %1.").arg(took);
    return stopped ? ProgressText::tr("Stopped after %1.").arg(took)
                   : ProgressText::tr("Failed after %1.").arg(took);
}

}  // namespace harvell
