// The main window on screens of every size: centred at its own size where it
// fits with its frame; elsewhere with the frame's top-left corner inside the
// screen's available area (title bar and menu reachable), as tall as that
// area allows, with only the interpretation view shorter. The placement rule
// is checked with a table; the real window on whatever screen the test runs
// with (CMakeLists.txt runs it offscreen and under Xvfb on small and scaled
// screens). Under X11 a window manager (openbox) puts its frame around the
// window, and the frame's position is read back from the X server.
#include "gui_helpers.h"

#include "main_window.h"
#include "platform/local_time.h"
#include "platform/window_frame.h"
#include "window_placement.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

using namespace testing_gui;

namespace {

constexpr int kWidth = 792, kHeight = 563; // the window's own size where it fits

Display* X11Display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// What the X server shows, in its own pixels: the outermost window around
// the main window (the window manager's frame, or the window itself), the
// window's own rectangle, and the screen.
struct ServerView {
    QRect frame, window, screen;
};

// The window's parent, or 0.
Window ParentOf(Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(X11Display(), window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

bool Framed(Window window)
{
    Display* d = X11Display();
    XSync(d, False);
    const Window parent = ParentOf(window);
    return parent != 0 && parent != DefaultRootWindow(d);
}

ServerView ReadServer(WId id)
{
    Display* d = X11Display();
    XSync(d, False);
    const Window root = DefaultRootWindow(d);
    Window outer = id;
    for (Window parent = ParentOf(outer); parent != 0 && parent != root; parent = ParentOf(outer))
        outer = parent;
    const auto rectOf = [&](Window w) {
        Window child = 0, rootReturn = 0;
        int x = 0, y = 0, ax = 0, ay = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(d, w, &rootReturn, &x, &y, &width, &height, &border, &depth);
        XTranslateCoordinates(d, w, root, 0, 0, &ax, &ay, &child);
        return QRect(ax, ay, static_cast<int>(width), static_cast<int>(height));
    };
    return {rectOf(outer), rectOf(id),
            QRect(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)))};
}

QString Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    std::unique_ptr<QProcess> windowManager_;

private slots:
    void initTestCase()
    {
        platform::SetDayOfMonthSource([] { return 1; });
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !X11Display())
            return;
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            QSKIP("openbox is not installed (scripts/install-deps.sh installs it)");
        windowManager_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            env.insert(QString::fromLatin1(name), home_.path());
        windowManager_->setProcessEnvironment(env);
        windowManager_->start(openbox, {QStringLiteral("--sm-disable")});
        QVERIFY(windowManager_->waitForStarted());
        // It manages windows once it has framed one of ours.
        Display* d = X11Display();
        const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(d, probe);
        QTRY_VERIFY_WITH_TIMEOUT(Framed(probe), 30000);
        XDestroyWindow(d, probe);
        XSync(d, False);
    }
    void cleanupTestCase()
    {
        if (windowManager_) {
            windowManager_->terminate();
            windowManager_->waitForFinished();
        }
    }

    void placementRule_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("framePosition");
        QTest::addColumn<int>("height");
        const QMargins none, openbox(1, 20, 1, 1);
        // Where it fits: centred at its own height, frame and all.
        QTest::newRow("fits, no frame") << QRect(0, 0, 1024, 768) << none << QPoint(115, 102) << kHeight;
        QTest::newRow("fits, framed") << QRect(0, 0, 1024, 768) << openbox << QPoint(114, 91) << kHeight;
        QTest::newRow("fits exactly") << QRect(0, 0, 794, 584) << openbox << QPoint(0, 0) << kHeight;
        QTest::newRow("fits below a panel")
            << QRect(0, 30, 1024, 738) << openbox << QPoint(114, 106) << kHeight;
        QTest::newRow("second screen")
            << QRect(1920, 0, 1280, 1024) << openbox << QPoint(2162, 219) << kHeight;
        // Lower than the window: the window takes the area's height.
        QTest::newRow("one pixel short")
            << QRect(0, 0, 1024, 583) << openbox << QPoint(114, 0) << kHeight - 1;
        QTest::newRow("1366x768 at 150%")
            << QRect(0, 0, 911, 512) << QMargins(1, 14, 1, 1) << QPoint(58, 0) << 497;
        QTest::newRow("low, below a panel") << QRect(0, 24, 1024, 500) << openbox << QPoint(114, 24) << 479;
        // Narrower: at the area's left, still at its own width.
        QTest::newRow("640x480") << QRect(0, 0, 640, 480) << openbox << QPoint(0, 0) << 459;
        QTest::newRow("640x480, no frame") << QRect(0, 0, 640, 480) << none << QPoint(0, 0) << 480;
        QTest::newRow("narrow, high enough")
            << QRect(100, 0, 700, 900) << none << QPoint(100, 168) << kHeight;
        QTest::newRow("narrow screen left of the primary")
            << QRect(-640, 0, 640, 480) << openbox << QPoint(-640, 0) << 459;
        // Too low even for the shortest view: the least height, at the top.
        QTest::newRow("1366x768 at 300%")
            << QRect(0, 0, 455, 256) << QMargins(1, 7, 1, 1) << QPoint(0, 0) << 314;
    }
    void placementRule()
    {
        QFETCH(QRect, area);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, framePosition);
        QFETCH(int, height);
        const ui::WindowPlacement place = ui::PlaceWindow(area, frame, QSize(kWidth, kHeight), 314);
        QCOMPARE(place.framePosition, framePosition);
        QCOMPARE(place.height, height);
    }

    // The real window on the screen this test runs with.
    void windowFitsItsScreen()
    {
        const MainWindow unshown; // every control where the window definition puts it
        const int leastHeight = kHeight - unshown.findChild<QWidget*>("interpretationView")->height() + 64;
        ShownWindows w;
        MainWindow* form = w.form.get();
        const QRect area = form->screen()->availableGeometry();
        const auto frameRect = [form] {
            return form->geometry().marginsAdded(platform::FrameMargins(*form->windowHandle()));
        };
        // Placed again once a window manager has put its frame around it.
        const auto placed = [&] {
            const QRect r = frameRect();
            return r.left() >= area.left() && r.top() >= area.top() &&
                   (r.bottom() <= area.bottom() || form->height() == leastHeight);
        };
        QTRY_VERIFY2(placed(), qPrintable(Describe(frameRect()) + " on " + Describe(area)));
        const QRect outer = frameRect();
        const QMargins frame = platform::FrameMargins(*form->windowHandle());
        qInfo("screen area %s, frame %d %d %d %d, window %s", qPrintable(Describe(area)), frame.left(),
              frame.top(), frame.right(), frame.bottom(), qPrintable(Describe(form->geometry())));

        QCOMPARE(form->width(), kWidth);
        const bool fits = outer.height() - form->height() + kHeight <= area.height();
        if (fits) {
            QCOMPARE(form->height(), kHeight);
        } else {
            QCOMPARE(outer.bottom(), area.bottom()); // the area's whole height
        }
        if (outer.width() <= area.width() && fits) { // centred
            QVERIFY(qAbs(outer.center().x() - area.center().x()) <= 1);
            QVERIFY(qAbs(outer.center().y() - area.center().y()) <= 1);
        } else if (outer.width() > area.width()) {
            QCOMPARE(outer.left(), area.left());
        }

        // Only the view is shorter; the status bar stays under it, at the bottom.
        const int shorter = kHeight - form->height();
        auto* client = form->findChild<QWidget*>(QStringLiteral("clientArea"));
        const auto* view = form->findChild<QPlainTextEdit*>(QStringLiteral("interpretationView"));
        const auto* status = form->findChild<QStatusBar*>(QStringLiteral("statusBar"));
        for (const QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const auto* before = unshown.findChild<QWidget*>(control->objectName());
            QVERIFY2(before, qPrintable(control->objectName()));
            QRect expected = before->geometry();
            if (control == view)
                expected.setHeight(expected.height() - shorter);
            else if (control == status)
                expected.translate(0, -shorter);
            QVERIFY2(control->geometry() == expected,
                     qPrintable(control->objectName() + ": " + Describe(control->geometry())));
        }
        QCOMPARE(status->geometry().top(), view->geometry().bottom() + 1);
        QCOMPARE(status->geometry().bottom(), client->rect().bottom());
        QCOMPARE(client->geometry().bottom(), form->rect().bottom());
        QVERIFY(form->height() >= leastHeight);

        // The X server's own figures: the frame's top-left corner on the
        // screen, and, where the window fits in height, all of it.
        if (!X11Display())
            return;
        const ServerView server = ReadServer(form->winId());
        const QString seen =
            Describe(server.frame) + " around " + Describe(server.window) + " on " + Describe(server.screen);
        qInfo("X server: %s", qPrintable(seen));
        QVERIFY2(server.frame.left() >= 0 && server.frame.top() >= 0, qPrintable(seen));
        QVERIFY2(server.window.top() >= server.frame.top(), qPrintable(seen)); // the menu is on screen
        if (outer.bottom() <= area.bottom())                                   // so is the status bar
            QVERIFY2(server.frame.bottom() <= server.screen.bottom(), qPrintable(seen));
    }
};

LUNAVEL_GUI_TEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
