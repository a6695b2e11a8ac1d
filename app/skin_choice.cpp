// The skin's variant; see skin_choice.h.
#include "skin_choice.h"

#include "platform/desktop_appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace lunavel {

skin::Variant ChooseSkin(const QByteArray& setting, const QColor& desktopWindow,
                         const std::function<std::optional<bool>()>& portalPrefersDark)
{
    // Surrounding whitespace and case are ignored, so " Dark" chooses dark; any other value, empty
    // included, leaves the choice to the desktop.
    const QByteArray chosen = setting.trimmed().toLower();
    if (chosen == "light")
        return skin::Variant::Light;
    if (chosen == "dark")
        return skin::Variant::Dark;
    // An invalid colour is skipped; lightness runs from 0 to 255, so below 128 counts as dark.
    if (desktopWindow.isValid() && desktopWindow.lightness() < 128)
        return skin::Variant::Dark;
    // The portal is called only here; an empty function or no answer counts as light.
    return portalPrefersDark && portalPrefersDark().value_or(false) ? skin::Variant::Dark
                                                                    : skin::Variant::Light;
}

skin::Variant DesktopSkin()
{
    return ChooseSkin(qgetenv("LUNAVEL_SKIN"), QGuiApplication::palette().color(QPalette::Window),
                      [] { return platform::PortalPrefersDark(); });
}

} // namespace lunavel
