// Work put off until a window's first paint: it runs once, on the event loop,
// only after the window has been painted, and an exception from it is shown
// like any handler's.
#include "app/after_first_paint.h"
#include "app/exception_policy.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <stdexcept>

class TestAfterFirstPaint : public QObject {
    Q_OBJECT
private slots:
    void runsOnceAfterTheFirstPaint()
    {
        QWidget window;
        window.resize(200, 100);
        bool painted = false;
        int runs = 0;
        bool paintedBeforeRun = false;
        // Sets the flag on any paint event the window receives and never consumes the event.
        struct PaintSpy final : QObject {
            bool* painted;
            explicit PaintSpy(bool* p) : painted(p) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    *painted = true;
                return false;
            }
        } spy(&painted);
        window.installEventFilter(&spy);
        lunavel::AfterFirstPaint::Run(&window, [&] {
            ++runs;
            paintedBeforeRun = painted;
        });
        // While the window is hidden, processing events runs nothing.
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // hidden: nothing painted, nothing run

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The work is queued on the event loop, so it is polled for rather than expected right
        // after show.
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintedBeforeRun);

        // A repaint plus a hide and show, followed by a 20 ms wait, must not run the work a second
        // time.
        window.repaint();
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(20);
        QCOMPARE(runs, 1);
    }

    void anExceptionIsShown()
    {
        QStringList boxes;
        // Collects box texts instead of showing them. The hook is cleared at the end.
        lunavel::SetMessageBoxHook([&](const QString&, const QString& text) { boxes << text; });
        QWidget window;
        lunavel::AfterFirstPaint::Run(&window,
                                      [] { throw std::runtime_error("The about window could not be made"); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The thrown exception becomes exactly one box, whose text starts with the exception's
        // message.
        QTRY_COMPARE(boxes.size(), 1);
        QVERIFY2(boxes.front().startsWith(QStringLiteral("The about window could not be made")),
                 qPrintable(boxes.front()));
        lunavel::SetMessageBoxHook({});
    }
};

QTEST_MAIN(TestAfterFirstPaint)
#include "tst_after_first_paint.moc"
