// The skin on the real windows, read off what they paint: each skinned control
// in the skin's colours, the sizes and insets the skin gives, the link's hover
// and focus looks driven by real events, the unskinned controls in their own
// colours, and the dark variant chosen from the desktop and the environment.
#include "gui_helpers.h"

#include "app/skin_choice.h"
#include "skin_look.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>
#include <cstdlib>

using testing_gui::Desktop;
using testing_gui::DesktopLook;
using testing_gui::DesktopPalette;
using testing_gui::ShownWindows;

namespace {

int Distance(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A pixel of a control, as its window paints it.
QRgb PixelOf(QWidget* control, QPoint at)
{
    QWidget* window = control->window();
    return window->grab().toImage().pixel(control->mapTo(window, at));
}

// The darkest pixel of a control (or of an area of it), as its window paints
// it: its text.
QRgb Ink(QWidget* control, QRect area = {})
{
    if (area.isNull())
        area = control->rect();
    QWidget* window = control->window();
    const QImage image = window->grab(area.translated(control->mapTo(window, QPoint()))).toImage();
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(darkest))
                darkest = image.pixel(x, y);
    return darkest;
}

QString Hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
}

// A control of either window by name.
QWidget* Control(const ShownWindows& w, const char* name)
{
    if (QWidget* c = w.form->findChild<QWidget*>(QLatin1String(name)))
        return c;
    return w.about->findChild<QWidget*>(QLatin1String(name));
}

} // namespace

class TestSkin : public QObject {
    Q_OBJECT
private slots:
    // Points are relative to the control; a negative one counts back from
    // its width or height (-1 is its last pixel).
    void colours_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("expected");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("window") << "clientArea" << QPoint(300, 200) << QRgb(0xb0cef1) << 0;
        QTest::newRow("menu bar, top") << "mainMenu" << QPoint(400, 0) << QRgb(0xf4f8fd) << 2;
        QTest::newRow("menu bar, line below") << "mainMenu" << QPoint(400, -1) << QRgb(0x93b4dc) << 0;
        QTest::newRow("day note, border") << "dayNotePanel" << QPoint(180, 0) << QRgb(0x8eb0da) << 0;
        QTest::newRow("day note, top") << "dayNotePanel" << QPoint(180, 1) << QRgb(0xfbfdff) << 2;
        QTest::newRow("day note, bottom") << "dayNotePanel" << QPoint(180, -2) << QRgb(0xe6f0fb) << 2;
        QTest::newRow("day note, round corner") << "dayNotePanel" << QPoint(0, 0) << QRgb(0xb0cef1) << 24;
        QTest::newRow("status bar, line above") << "statusBar" << QPoint(400, 0) << QRgb(0x93b4dc) << 0;
        QTest::newRow("status bar, bottom") << "statusBar" << QPoint(700, -1) << QRgb(0xd3e3f6) << 2;
        QTest::newRow("button, border") << "searchButton" << QPoint(70, 0) << QRgb(0x7fa3cf) << 0;
        QTest::newRow("button, bottom") << "searchButton" << QPoint(70, -2) << QRgb(0xdfeaf8) << 2;
        QTest::newRow("gauge, margin above") << "searchProgress" << QPoint(100, 2) << QRgb(0xb0cef1) << 0;
        QTest::newRow("gauge, track border") << "searchProgress" << QPoint(100, 6) << QRgb(0x8eb0da) << 0;
        QTest::newRow("gauge, empty track") << "searchProgress" << QPoint(100, 8) << QRgb(0xd6e4f5) << 0;
        QTest::newRow("group box, border") << "productBox" << QPoint(200, 7) << QRgb(0x8eb0da) << 0;
        QTest::newRow("group box, inside") << "productBox" << QPoint(200, 40) << QRgb(0xf7fafe) << 0;
        QTest::newRow("group box, above the border") << "productBox" << QPoint(200, 3) << QRgb(0xefefef) << 0;
        // Unskinned controls keep their own colours.
        QTest::newRow("interpretation view")
            << "interpretationView" << QPoint(300, 100) << QRgb(0xffffff) << 0;
        QTest::newRow("filter field") << "filterEdit" << QPoint(300, 12) << QRgb(0xb0cef1) << 0;
    }
    void colours()
    {
        QFETCH(QString, control);
        QFETCH(QPoint, at);
        QFETCH(QRgb, expected);
        QFETCH(int, tolerance);
        ShownWindows w;
        w.about->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.about));
        QWidget* c = Control(w, qPrintable(control));
        QVERIFY(c);
        if (at.x() < 0)
            at.setX(c->width() + at.x());
        if (at.y() < 0)
            at.setY(c->height() + at.y());
        const QRgb seen = PixelOf(c, at) & 0xffffff;
        QVERIFY2(Distance(seen, expected) <= tolerance, qPrintable(QStringLiteral("%1 at (%2,%3): %4, not %5")
                                                                       .arg(control)
                                                                       .arg(at.x())
                                                                       .arg(at.y())
                                                                       .arg(Hex(seen), Hex(expected))));
    }

    void inks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("day note") << "dayNoteLabel" << QRgb(0x243e5e);
        QTest::newRow("status bar") << "statusPanel" << QRgb(0x1f3550);
        QTest::newRow("button") << "searchButton" << QRgb(0x1f3550);
        QTest::newRow("menu bar") << "mainMenu" << QRgb(0x1f3550);
        QTest::newRow("link") << "webLink" << QRgb(0x1d5fb4);
        // The group box's title takes the skin's ink; the text inside keeps its own.
        QTest::newRow("about text") << "descriptionLabel@about" << QRgb(0x000000);
    }
    void inks()
    {
        QFETCH(QString, control);
        QFETCH(QRgb, expected);
        ShownWindows w;
        w.about->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.about));
        QWidget* c = control.endsWith(QLatin1String("@about"))
                         ? w.about->findChild<QWidget*>(control.section(QLatin1Char('@'), 0, 0))
                         : Control(w, qPrintable(control));
        QVERIFY(c);
        const QRgb seen = Ink(c) & 0xffffff;
        // Antialiased glyphs reach their ink only at their cores.
        QVERIFY2(Distance(seen, expected) <= 12,
                 qPrintable(Hex(seen) + QStringLiteral(", not ") + Hex(expected)));
    }

    void groupBoxTitleInk()
    {
        ShownWindows w;
        w.about->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.about));
        auto* box = w.about->findChild<QGroupBox*>("productBox");
        const QRgb darkest = Ink(box, QRect(0, 0, box->width(), 7)); // above the frame: the title
        QVERIFY2(Distance(darkest & 0xffffff, 0x1f3550) <= 12, qPrintable(Hex(darkest)));
    }

    // The window's height is its client area and the skinned menu bar; the
    // day note and the status bar set their text in.
    void sizes()
    {
        ShownWindows w;
        QCOMPARE(w.form->menuBar()->height(), 17);
        QCOMPARE(w.form->height(), 546 + 17);
        auto* note = w.form->findChild<QLabel*>("dayNoteLabel");
        QCOMPARE(note->contentsMargins(), QMargins(8, 4, 8, 4));
        QVERIFY(note->indent() > 0);
        QCOMPARE(w.form->findChild<QLabel*>("statusPanel")->contentsMargins().left(), 4);
        QCOMPARE(w.form->findChild<QSpinBox*>("fontSizeSpin")->palette().color(QPalette::Highlight),
                 QColor(0x5b95d6));
    }

    // The gauge fills from the left as the search goes on.
    void gaugeFills()
    {
        ShownWindows w;
        auto* gauge = w.form->findChild<QProgressBar*>("searchProgress");
        gauge->setValue(gauge->minimum() + (gauge->maximum() - gauge->minimum()) / 2);
        const int middle = gauge->height() / 2;
        const QRgb filled = PixelOf(gauge, QPoint(gauge->width() / 4, middle));
        const QRgb empty = PixelOf(gauge, QPoint(gauge->width() * 3 / 4, middle));
        QVERIFY2(Distance(filled, 0x5f99d9) <= 40, qPrintable(Hex(filled)));
        QCOMPARE(empty & 0xffffff, QRgb(0xd6e4f5));
    }

    // The button's border shows the keyboard focus, and no dotted focus
    // frame is drawn inside it.
    void buttonFocus()
    {
        ShownWindows w;
        auto* button = w.form->findChild<QPushButton*>("searchButton");
        QApplication::setActiveWindow(w.form.get());
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        QCOMPARE(PixelOf(button, QPoint(70, 0)) & 0xffffff, QRgb(0x3d6fae));
        for (const QPoint inside : {QPoint(70, 2), QPoint(70, button->height() - 3), QPoint(3, 10)}) {
            const QRgb seen = PixelOf(button, inside);
            QVERIFY2(Distance(seen, 0xf0f5fc) <= 16, qPrintable(Hex(seen)));
        }
    }

    // Under the mouse the link takes the window's plain font in the darker
    // ink; with the keyboard focus it stands on a light band.
    void linkHoverAndFocus()
    {
        ShownWindows w;
        w.about->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.about));
        auto* link = w.about->findChild<QLabel*>("webLink");
        const QFont normal = link->font();
        QVERIFY(normal.underline());
        // The pointer goes to the first window under it: the about window is
        // moved off the main window, which it is centred on.
        w.about->move(w.form->geometry().right() + 50, w.form->y());
        QTest::mouseMove(link, QPoint(10, link->height() / 2));
        QTRY_VERIFY(link->underMouse());
        QTRY_VERIFY(!link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x10243c));
        QVERIFY2(Distance(Ink(link) & 0xffffff, 0x10243c) <= 12, qPrintable(Hex(Ink(link))));
        QTest::mouseMove(w.about, QPoint(2, w.about->height() - 2));
        QTRY_VERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x1d5fb4));
        // Enter can come twice without a Leave between (a window raised under
        // the pointer): the link still gets its own font back on leaving.
        for (int i = 0; i < 2; ++i) {
            QEnterEvent enter(QPointF(10, 5), QPointF(10, 5), link->mapToGlobal(QPointF(10, 5)));
            QApplication::sendEvent(link, &enter);
        }
        QVERIFY(!link->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->font(), normal);

        const auto band = [link] {
            QWidget* window = link->window();
            const QImage image = window->grab(QRect(link->mapTo(window, QPoint()), link->size())).toImage();
            int pixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    pixels += (image.pixel(x, y) & 0xffffff) == 0xdce8f7;
            return pixels * 2 > link->width() * link->height(); // the band, less the text on it
        };
        QApplication::setActiveWindow(w.about);
        w.about->findChild<QPushButton*>("okButton")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!link->hasFocus());
        QVERIFY(!band());
        link->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(link->hasFocus());
        QTRY_VERIFY(band());
    }

    // The choice: the setting decides outright; then a dark desktop palette;
    // then the portal, which is asked only when the palette is light.
    void variantChoice_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QColor>("window");
        QTest::addColumn<int>("portal"); // -1: no answer, 0: light, 1: dark
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("portalAsked");
        const QColor light(0xefefef), dark(0x222020), black(Qt::black), grey(0x808080);
        QTest::newRow("light desktop") << QByteArray() << light << -1 << false << true;
        QTest::newRow("dark palette") << QByteArray() << dark << -1 << true << false;
        QTest::newRow("black palette") << QByteArray() << black << 0 << true << false;
        QTest::newRow("mid grey counts as light") << QByteArray() << grey << -1 << false << true;
        QTest::newRow("portal prefers dark") << QByteArray() << light << 1 << true << true;
        QTest::newRow("portal prefers light") << QByteArray() << light << 0 << false << true;
        QTest::newRow("setting light over dark") << QByteArray("light") << dark << 1 << false << false;
        QTest::newRow("setting dark over light") << QByteArray("dark") << light << 0 << true << false;
        QTest::newRow("setting in capitals") << QByteArray(" Dark\n") << light << -1 << true << false;
        QTest::newRow("unknown setting follows the desktop")
            << QByteArray("auto") << dark << -1 << true << false;
        QTest::newRow("empty setting follows the desktop") << QByteArray("") << light << 1 << true << true;
    }
    void variantChoice()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QColor, window);
        QFETCH(int, portal);
        QFETCH(bool, dark);
        QFETCH(bool, portalAsked);
        bool asked = false;
        const skin::Variant chosen = lunavel::ChooseSkin(setting, window, [&]() -> std::optional<bool> {
            asked = true;
            if (portal < 0)
                return std::nullopt;
            return portal == 1;
        });
        QCOMPARE(chosen, dark ? skin::Variant::Dark : skin::Variant::Light);
        QCOMPARE(asked, portalAsked);
    }

    // The windows made after the choice paint the chosen variant: the form,
    // the fields on it, the view and the about window.
    void windowsFollowTheDesktop_data()
    {
        QTest::addColumn<bool>("darkDesktop");
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << false << QByteArray() << false;
        QTest::newRow("dark desktop") << true << QByteArray() << true;
        QTest::newRow("dark desktop, LUNAVEL_SKIN=light") << true << QByteArray("light") << false;
        QTest::newRow("light desktop, LUNAVEL_SKIN=dark") << false << QByteArray("dark") << true;
    }
    void windowsFollowTheDesktop()
    {
        QFETCH(bool, darkDesktop);
        QFETCH(QByteArray, setting);
        QFETCH(bool, dark);
        const Desktop desktop(DesktopPalette(darkDesktop ? DesktopLook::Darker : DesktopLook::Fallback),
                              setting);
        QCOMPARE(skin::CurrentVariant(), dark ? skin::Variant::Dark : skin::Variant::Light);
        const skin::Colours& c = dark ? skin::kDark : skin::kLight;
        ShownWindows w;
        w.about->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.about));
        const struct {
            const char* control;
            QPoint at;
            QRgb expected;
        } samples[] = {
            {"clientArea", {300, 200}, c.formBackground}, {"filterEdit", {300, 12}, c.field},
            {"resultList", {370, 60}, c.field}, // right of a row's keyword
            {"interpretationView", {300, 100}, c.base},   {"productBox", {200, 40}, c.menuBackground},
            {"okButton", {40, -2}, c.buttonBottom},
        };
        for (const auto& sample : samples) {
            QWidget* control = Control(w, sample.control);
            QVERIFY(control);
            QPoint at = sample.at;
            if (at.y() < 0)
                at.setY(control->height() + at.y());
            const QRgb seen = PixelOf(control, at) & 0xffffff;
            QVERIFY2(Distance(seen, sample.expected & 0xffffff) <= 2,
                     qPrintable(QStringLiteral("%1: %2, not %3")
                                    .arg(QLatin1String(sample.control), Hex(seen), Hex(sample.expected))));
        }
    }
};

LUNAVEL_GUI_TEST_MAIN(TestSkin)
#include "tst_skin.moc"
