// The frame a desktop puts around a top-level window (title bar and borders).
// X11: the window manager's _NET_FRAME_EXTENTS, read from the X server. The
// toolkit learns of a frame only with the window's next configure event, so
// its own figure can stay at none after the window is first mapped, and a
// window placed by it would stand with its title bar above the screen.
// Elsewhere: the toolkit's own figure.
#pragma once

#include <QMargins>

class QWindow;

namespace platform {

// In the window's device-independent pixels; none while it has no frame.
QMargins FrameMargins(const QWindow& window);

} // namespace platform
