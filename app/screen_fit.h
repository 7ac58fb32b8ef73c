// Where a window goes so that all of it, frame included, is on the screen's available area
// (the screen less its task bars): smaller where it is too large, moved where it sticks out.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace harvell {

// The window's geometry (without frame) for `wanted`, given its frame's `margins`, inside
// `available`; never smaller than `minimum` (which a layout cannot go below).
QRect fit_on_screen(const QRect& wanted, const QMargins& margins, const QRect& available,
                    const QSize& minimum);

// The frame a window manager puts around a window, for a window not shown yet, whose frame is
// not known: on the large side of what desktops draw at 100%, in device-independent pixels.
QMargins assumed_frame();

}  // namespace harvell
