// The program's icon on its windows. Decoding the icon's pictures is left until
// the main window has painted once: the window's content comes first, and the
// window manager shows the icon a moment later.
#pragma once

class QWidget;

namespace lunavel {

// Sets the application's window icon right after `window` first paints.
void SetWindowIconAfterFirstPaint(QWidget& window);

} // namespace lunavel
