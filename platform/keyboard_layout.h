// Switching the keyboard to the Russian layout when the user clicks into a
// text field. Windows: the system's Russian layout (00000419) is loaded and
// activated. X11: the XKB group whose layout is Russian is locked, if the user
// has one configured; no layout is ever added or removed. Elsewhere (Wayland
// among them: no protocol lets a program switch the layout): nothing, and the
// text fields map the keys themselves (russian_keys.h).
#pragma once

#include <functional>

namespace platform {

// Returns true if the Russian layout is now active.
bool ActivateRussianLayout();

// Replaces the switch (tests); an empty function restores the system's.
void SetRussianLayoutSwitch(std::function<bool()> activate);

} // namespace platform
