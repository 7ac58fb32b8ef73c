#include "cli/progress_bar.h"

#include "cli/terminal.h"
#include "cli/text_wrap.h"

#include <QCoreApplication>

#include <algorithm>

namespace harvell::cli {

namespace {

// This file's texts, in a translation context of their own.
struct ProgressBarText {
    Q_DECLARE_TR_FUNCTIONS(ProgressBarText)
};

constexpr int bar_width = 30;
constexpr int redraw_interval_ms = 100;
// Below this many units a phase counts steps (sectors, a final 100 of 100), not bytes.
constexpr std::int64_t byte_phase_minimum = 4096;

QString rate_text(double units_per_second)
{
    if (units_per_second >= 1024.0 * 1024.0)
        return QStringLiteral("%1 MiB/s").arg(units_per_second / (1024.0 * 1024.0), 0, 'f', 1);
    return QStringLiteral("%1 KiB/s").arg(units_per_second / 1024.0, 0, 'f', 0);
}

QString duration_text(std::int64_t seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString format_progress(std::int64_t done, std::int64_t total, std::int64_t phase_start,
                        std::int64_t elapsed_ms)
{
    // Nothing to count (a wait for the device): a bar that says so instead of 0%.
    if (total <= 0 && done <= 0)
        //: %1 is an empty progress bar: the device is busy with nothing to count.
        return ProgressBarText::tr("%1 busy").arg(
            QStringLiteral("[%1]").arg(QString(bar_width, QLatin1Char('.'))));
    const std::int64_t shown = std::clamp<std::int64_t>(done, 0, std::max<std::int64_t>(total, 0));
    const int percent = total > 0 ? int(shown * 100 / total) : 0;
    const int filled = total > 0 ? int(shown * bar_width / total) : 0;
    QString line
        = QStringLiteral("[%1%2] %3%")
              .arg(QString(filled, QLatin1Char('#')), QString(bar_width - filled, QLatin1Char('-')))
              .arg(percent, 3);
    const std::int64_t moved = shown - phase_start;
    if (total < byte_phase_minimum || moved <= 0 || elapsed_ms <= 0)
        return line;
    const double rate = double(moved) * 1000.0 / double(elapsed_ms);
    const auto left_seconds = std::int64_t(double(total - shown) / rate + 0.5);
    //: %1 is the bar and percentage, %2 the rate, %3 the time left (minutes:seconds).
    return ProgressBarText::tr("%1  %2  %3 left")
        .arg(line, rate_text(rate), duration_text(left_seconds));
}

ProgressBar::ProgressBar(std::FILE* stream)
    : stream_(stream),
      enabled_(is_terminal(stream))
{
}

void ProgressBar::update(int done, int total)
{
    if (!enabled_)
        return;
    const bool new_phase = total != total_ || done < done_ || !phase_clock_.isValid();
    if (new_phase) {
        phase_start_ = std::max(done, 0);
        phase_clock_.start();
    }
    done_ = done;
    total_ = total;
    draw(new_phase || done >= total);
}

void ProgressBar::clear()
{
    if (!enabled_ || !shown_)
        return;
    write_text(stream_, QStringLiteral("\r%1\r").arg(QString(drawn_width_, QLatin1Char(' '))));
    shown_ = false;
}

void ProgressBar::redraw()
{
    if (enabled_ && phase_clock_.isValid())
        draw(true);
}

void ProgressBar::draw(bool force)
{
    if (!force && draw_clock_.isValid() && draw_clock_.elapsed() < redraw_interval_ms)
        return;
    draw_clock_.start();
    const QString line = format_progress(done_, total_, phase_start_, phase_clock_.elapsed());
    const int width = display_width(line);
    // Spaces over what a longer line drew before.
    write_text(stream_,
               QLatin1Char('\r') + line
                   + QString(std::max(drawn_width_ - width, 0), QLatin1Char(' ')));
    drawn_width_ = std::max(drawn_width_, width);
    shown_ = true;
}

}  // namespace harvell::cli
