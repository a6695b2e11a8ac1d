// lunavel-screenshot: renders the main window to a PNG, offscreen.
//   QT_QPA_PLATFORM=offscreen lunavel-screenshot OUT.png [FILTER [ROW]]
//   QT_QPA_PLATFORM=offscreen lunavel-screenshot --about OUT.png
// With FILTER the filter field gets that text; with ROW that row of the
// result list is chosen, so its interpretation is on view. --about renders
// the about window instead.
#include "about_window.h"
#include "app/application.h"
#include "main_window.h"
#include "platform/session_bus.h"

#include <QLineEdit>
#include <QListView>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: lunavel-screenshot OUT.png [FILTER [ROW]]\n", stderr);
        return 2;
    }
    platform::KeepToTheSessionBus(); // no D-Bus daemon of our own
    lunavel::Application app(argc, argv);
    if (std::string(argv[1]) == "--about" && argc > 2) {
        AboutWindow about;
        about.show();
        QCoreApplication::processEvents();
        return about.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    MainWindow form;
    form.show();
    QCoreApplication::processEvents();
    if (argc > 2)
        form.findChild<QLineEdit*>("filterEdit")->setText(QString::fromLocal8Bit(argv[2]));
    if (argc > 3) {
        auto* list = form.findChild<QListView*>("resultList");
        list->setCurrentIndex(list->model()->index(std::atoi(argv[3]), 0));
    }
    QCoreApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "lunavel-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
