// Lunavel's entry point: the command line answered without a window (--version
// and --help, or status 2 for an argument it does not understand); then the
// display checked (status 1 when the window has nowhere to go); then the
// session bus settled, the application object and the main window, then the
// event loop until the main window closes. The hidden about window is made
// right after the main window's first paint: nobody can ask for it sooner, and
// the main window is on screen that much earlier. Exit code 0 however the
// window ends; an exception during start-up, the application object's set-up
// included, is shown like any other.
#include "after_first_paint.h"
#include "application.h"
#include "command_line.h"
#include "exception_policy.h"
#include "window_icon.h"

#include "about_window.h"
#include "main_window.h"
#include "platform/display_check.h"
#include "platform/session_bus.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto exitCode = lunavel::AnswerCommandLine(arguments, stdout, stderr))
        return *exitCode;
    platform::DisplayCheck display(argc, argv);
    if (!display.problem().empty()) {
        std::fputs(display.problem().c_str(), stderr);
        return 1;
    }
    // No D-Bus daemon of our own: the session's bus, or none.
    platform::KeepToTheSessionBus();
    std::unique_ptr<lunavel::Application> app;
    try {
        app = std::make_unique<lunavel::Application>(argc, argv);
        display.release();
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
