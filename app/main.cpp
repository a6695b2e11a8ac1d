// Lunavel's entry point: the command line answered without a window (--version
// and --help, or status 2 for an argument it does not understand); then
// the session bus settled, the application object and the main window, then
// the event loop until the main window closes. The hidden about window is made
// right after the main window's first paint: nobody can ask for it sooner, and
// the main window is on screen that much earlier. Exit code 0 however it ends;
// an exception during start-up, the application object's set-up included, is
// shown like any other.
#include "after_first_paint.h"
#include "application.h"
#include "command_line.h"
#include "exception_policy.h"
#include "window_icon.h"

#include "about_window.h"
#include "main_window.h"
#include "platform/session_bus.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// On X11 and Wayland desktops a window needs a display to go to.
bool DisplayMissing()
{
#if defined(__unix__) && !defined(__APPLE__)
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
#else
    return false;
#endif
}
} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto exitCode = lunavel::AnswerCommandLine(arguments, stdout, stderr))
        return *exitCode;
    if (DisplayMissing()) {
        std::fputs("lunavel: no display to show the window on: neither DISPLAY (X11) nor WAYLAND_DISPLAY "
                   "is set.\nStart it from a desktop session (with sudo, keep the variable: "
                   "sudo --preserve-env=DISPLAY,XAUTHORITY ...).\n",
                   stderr);
        return 1;
    }
    // No D-Bus daemon of our own: the session's bus, or none.
    platform::KeepToTheSessionBus();
    std::unique_ptr<lunavel::Application> app;
    try {
        app = std::make_unique<lunavel::Application>(argc, argv);
        lunavel::SetWindowIcon();
        auto mainWindow = std::make_unique<MainWindow>();
        MainWindow* window = mainWindow.get();
        lunavel::AfterFirstPaint::Run(window, [window] {
            window->setAboutWindow(new AboutWindow(window)); // owned by the main window
        });
        mainWindow->show();
        lunavel::Application::exec();
    } catch (...) {
        lunavel::HandleException(std::current_exception());
    }
    return 0;
}
