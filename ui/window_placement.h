// Where a window of fixed width goes on its screen, and how tall it may be.
// Where its frame fits the screen's available area, it is centred there at
// its own height. Where it does not, the frame's top-left corner stays inside
// the area, so the title bar and the menu can always be reached: a window
// wider than the area stands at its left edge, and one taller than the area
// takes the area's height (down to the least height it can have, below which
// it stands at the area's top and runs past its bottom).
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

struct WindowPlacement {
    QPoint framePosition; // the frame's top-left corner
    int height = 0;       // the window's own height, without the frame
};

// `area`: the screen's available area; `frame`: the frame's margins around the
// window (none when it has no frame yet); `size`: the window's own size.
WindowPlacement PlaceWindow(const QRect& area, const QMargins& frame, const QSize& size, int minimumHeight);

} // namespace ui
