#include "app/screen_fit.h"

#include <algorithm>

namespace harvell {

QRect fit_on_screen(const QRect& wanted, const QMargins& margins, const QRect& available,
                    const QSize& minimum)
{
    const QSize room(available.width() - margins.left() - margins.right(),
                     available.height() - margins.top() - margins.bottom());
    const QSize size = wanted.size().boundedTo(room).expandedTo(minimum);
    QRect frame(wanted.topLeft() - QPoint(margins.left(), margins.top()),
                QSize(size.width() + margins.left() + margins.right(),
                      size.height() + margins.top() + margins.bottom()));
    // Into the area from the right and the bottom first, so that the title bar, at the top
    // left, is what stays reachable when even the smallest window is too large.
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    return QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), size);
}

QMargins assumed_frame()
{
    return QMargins(8, 32, 8, 8);
}

}  // namespace harvell
