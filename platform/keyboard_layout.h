// Switching the keyboard to the Russian layout when the user clicks into a
// text field. Windows: the system's Russian layout (00000419) is loaded and
// activated. X11: the XKB group whose layout is Russian is locked, if the user
// has one configured; no layout is ever added or removed. Elsewhere: nothing.
#pragma once

namespace platform {

// Returns true if the Russian layout is now active.
bool ActivateRussianLayout();

} // namespace platform
