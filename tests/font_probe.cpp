// lunavel-font-probe: the program's start-up up to its first paint, for the
// font tests: the program's application object (which sets up the fonts and
// says so when none are found) and the main window, painted once; then it
// exits 0. Whatever the program prints on the way goes to stderr as usual.
#include "app/after_first_paint.h"
#include "app/application.h"
#include "main_window.h"

int main(int argc, char** argv)
{
    lunavel::Application app(argc, argv);
    MainWindow window;
    lunavel::AfterFirstPaint::Run(&window, [] { QCoreApplication::quit(); });
    window.show();
    return lunavel::Application::exec();
}
