// A click into the filter or search field switches an X11 desktop to its
// Russian keyboard layout, when the user has one; no layout is ever added.
// Without one, keys typed on the Latin layout give Russian letters all the
// same. Runs under Xvfb (see CMakeLists.txt); elsewhere it is skipped.
#include "gui_helpers.h"

#include "main_window.h"
#include "platform/local_time.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

#include <X11/XKBlib.h>

namespace {
Display* X11Display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

int LockedGroup()
{
    XkbStateRec state{};
    XkbGetState(X11Display(), XkbUseCoreKbd, &state);
    return state.locked_group;
}

bool SetLayouts(const QString& layouts)
{
    return QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layouts}) == 0;
}
} // namespace

class TestKeyboardLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !X11Display())
            QSKIP("needs an X11 display (the test command runs this under Xvfb)");
        if (!SetLayouts(QStringLiteral("us,ru")))
            QSKIP("setxkbmap is not available");
        platform::SetDayOfMonthSource([] { return 1; });
    }

    void clickSwitchesToRussian_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("filter") << QStringLiteral("filterEdit");
        QTest::newRow("search") << QStringLiteral("searchEdit");
    }
    void clickSwitchesToRussian()
    {
        QFETCH(QString, field);
        QVERIFY(SetLayouts(QStringLiteral("us,ru")));
        XkbLockGroup(X11Display(), XkbUseCoreKbd, 0);
        XSync(X11Display(), False);
        QCOMPARE(LockedGroup(), 0);
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.findChild<QLineEdit*>(field), Qt::LeftButton);
        QTRY_COMPARE(LockedGroup(), 1);
    }

    void withoutARussianLayoutNothingChanges()
    {
        QVERIFY(SetLayouts(QStringLiteral("us")));
        XkbLockGroup(X11Display(), XkbUseCoreKbd, 0);
        XSync(X11Display(), False);
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.findChild<QLineEdit*>("filterEdit"), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(LockedGroup(), 0);
        QProcess query;
        query.start(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
        QVERIFY(query.waitForFinished());
        QVERIFY(query.readAllStandardOutput().contains("layout:     us\n"));
    }

    // The switch fails; keys typed on the US layout (real X key events, as
    // xdotool sends them) give the Russian layout's letters.
    void withoutARussianLayoutKeysGiveRussianLetters()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        QVERIFY(SetLayouts(QStringLiteral("us")));
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* filter = form.findChild<QLineEdit*>("filterEdit");
        QTest::mouseClick(filter, Qt::LeftButton);
        const auto xdotool = [](const QStringList& arguments) {
            return QProcess::execute(QStringLiteral("xdotool"), arguments);
        };
        QCOMPARE(xdotool({"windowfocus", "--sync", QString::number(form.winId())}), 0);
        QTRY_VERIFY(filter->hasFocus());
        QCOMPARE(xdotool({"type", "--delay", "40", "djlf"}), 0);
        QTRY_COMPARE(filter->text(), QStringLiteral("вода"));
    }
};

LUNAVEL_GUI_TEST_MAIN(TestKeyboardLayout)
#include "tst_keyboard_layout.moc"
