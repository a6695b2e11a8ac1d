// Which variant of the skin a run uses. LUNAVEL_SKIN=light or =dark in the
// environment decides outright. Otherwise the desktop does: dark when the
// palette Qt got from the platform theme has a dark window colour (as qt6ct
// and KDE hand one over), or when the freedesktop settings portal says the
// desktop prefers dark (asked only when the palette is light, as GNOME leaves
// it); light when neither tells.
#pragma once

#include "skin_look.h"

#include <QByteArray>
#include <QColor>

#include <functional>
#include <optional>

namespace lunavel {

// The choice itself: the setting's value (empty when unset), the desktop
// palette's window colour, and the portal, asked only when it matters.
skin::Variant ChooseSkin(const QByteArray& setting, const QColor& desktopWindow,
                         const std::function<std::optional<bool>()>& portalPrefersDark);

// The choice for this process: its environment, the application's palette as
// it is now (before the skin puts its own in place) and the session's portal.
skin::Variant DesktopSkin();

} // namespace lunavel
