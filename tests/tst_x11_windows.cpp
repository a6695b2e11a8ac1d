// What an X11 desktop receives from the windows: the title bars and the
// taskbar read the captions exactly (the main window's caption with the version, «О
// программе.»), with no program name appended, while the desktop still knows
// the program by its desktop entry; and the about window is transient for the
// main window. Runs under Xvfb (see CMakeLists.txt); elsewhere it is skipped.
#include "gui_helpers.h"

#include "about_window.h"
#include "lunavel/product.h"
#include "main_window.h"
#include "platform/local_time.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace testing_gui;

namespace {
Display* X11Display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// A UTF-8 text property of a window as the X server holds it.
QString TextProperty(WId window, const char* name)
{
    Display* d = X11Display();
    XSync(d, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString value;
    if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        value = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
        XFree(data);
    }
    return value;
}

WId TransientFor(WId window)
{
    Window owner = 0;
    XGetTransientForHint(X11Display(), window, &owner);
    return owner;
}
} // namespace

class TestX11Windows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !X11Display())
            QSKIP("needs an X11 display (the test command runs this under Xvfb)");
        platform::SetDayOfMonthSource([] { return 1; });
    }

    void titleBarsShowTheCaptionsAlone()
    {
        ShownWindows w;
        MainWindow* form = w.form.get();
        AboutWindow* about = w.about;
        QCOMPARE(TextProperty(form->winId(), "_NET_WM_NAME"), QStringLiteral(LUNAVEL_MAIN_CAPTION));
        // The desktop still knows the program.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(LUNAVEL_APP_ID));

        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            const auto closeIt = qScopeGuard([&] { about->close(); });
            QVERIFY(QTest::qWaitForWindowExposed(about));
            QCOMPARE(TextProperty(about->winId(), "_NET_WM_NAME"), QStringLiteral("О программе."));
            QCOMPARE(TransientFor(about->winId()), form->winId());
            checked = true;
        });
        form->findChild<QAction*>("aboutAction")->trigger();
        QVERIFY(checked);
    }
};

LUNAVEL_GUI_TEST_MAIN(TestX11Windows)
#include "tst_x11_windows.moc"
