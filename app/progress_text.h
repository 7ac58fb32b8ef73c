// The line under the window's progress bar: the phase under way with how much of it is done,
// the rate and the time left; at the end, how long the job took. The bar's own text names the
// phase it shows.
#pragma once

#include "jobs/job.h"

#include <QString>

namespace harvell {

// The bar's text during `phase`, with Qt's %p for its percentage.
QString bar_format(JobPhase phase);
// The bar's text at a job's end.
QString bar_end_format(bool succeeded, bool stopped);

// `done` of `total` units of `phase` (bytes, sectors or save blocks), `elapsed_ms` after it
// began. The rate and the time left are given once a second has passed with something done.
QString progress_line(JobPhase phase, int done, int total, qint64 elapsed_ms);

// The last line: how the job ended and how long it took.
QString finished_line(bool succeeded, bool stopped, qint64 elapsed_ms);

// "12 seconds", "3 min 05 s".
QString duration_text(qint64 ms);

}  // namespace harvell
