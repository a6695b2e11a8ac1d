// Application object; see application.h.
#include "application.h"

#include "exception_policy.h"
#include "skin_choice.h"

#include "accessibility.h"
#include "skin_style.h"

#include "lunavel/product.h"
#include "platform/program_fonts.h"

namespace lunavel {

// The program's fonts are set up before the QApplication base exists.
Application::Application(int& argc, char** argv) : QApplication((platform::UseProgramFonts(), argc), argv)
{
    setApplicationName(QStringLiteral(LUNAVEL_INTERNAL_NAME));
    setApplicationVersion(QStringLiteral(LUNAVEL_VERSION));
    setOrganizationDomain(QStringLiteral(LUNAVEL_WEB_ADDRESS).section(QLatin1Char('/'), 2, 2));
    setDesktopFileName(QStringLiteral(LUNAVEL_APP_ID));
    // The list's type-ahead starts a new prefix after half a second.
    setKeyboardInputInterval(500);
    // Set before any window exists, so each control is styled once, as it is
    // first shown.
    SkinStyle::InstallFonts();
    platform::WarnAboutMissingFonts();
    const skin::Variant variant = DesktopSkin(); // read before the skin's palette replaces the desktop's
    setStyle(new SkinStyle);                     // the application owns it
    skin::Use(variant);
    ui::InstallAccessibility();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void Application::applySkin()
{
    skin::Use(DesktopSkin());
}

QString Application::title()
{
    return QStringLiteral(LUNAVEL_TITLE);
}

} // namespace lunavel
