// Application object; see application.h.
#include "application.h"

#include "exception_policy.h"

#include "lunavel/product.h"
#include "platform/program_fonts.h"

namespace lunavel {

// The program's fonts are set up before the QApplication base exists.
TApplication::TApplication(int& argc, char** argv) : QApplication((platform::UseProgramFonts(), argc), argv)
{
    setApplicationName(QStringLiteral(LUNAVEL_INTERNAL_NAME));
    setApplicationVersion(QStringLiteral(LUNAVEL_VERSION));
    setOrganizationDomain(QStringLiteral(LUNAVEL_WEB_ADDRESS).section(QLatin1Char('/'), 2, 2));
    setDesktopFileName(QStringLiteral(LUNAVEL_APP_ID));
    // The list's type-ahead starts a new prefix after half a second.
    setKeyboardInputInterval(500);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

QString TApplication::Title()
{
    return QStringLiteral(LUNAVEL_TITLE);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace lunavel
