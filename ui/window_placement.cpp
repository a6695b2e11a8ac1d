// Window placement; see window_placement.h.
#include "window_placement.h"

#include <algorithm>

namespace ui {

WindowPlacement PlaceWindow(const QRect& area, const QMargins& frame, const QSize& size, int minimumHeight)
{
    const int frameHeight = frame.top() + frame.bottom();
    int height = size.height();
    // Example: an area 700 high, a frame of 30 and a window 800 high give 670, unless
    // minimumHeight is more; the 1 keeps the height positive.
    if (height + frameHeight > area.height())
        height = std::max({minimumHeight, area.height() - frameHeight, 1});
    const QSize outer(size.width() + frame.left() + frame.right(), height + frameHeight);
    const QPoint centred = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // Centring something larger than the area gives a corner before its left or top, so the corner
    // is held at that edge.
    return {QPoint(std::max(area.left(), centred.x()), std::max(area.top(), centred.y())), height};
}

} // namespace ui
