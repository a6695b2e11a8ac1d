// Every text the windows show is readable on every desktop: both windows, an
// open menu and a tooltip, made after the skin is chosen from a desktop
// palette (the one Qt falls back on, a dark one, two high-contrast ones), are
// grabbed, and each text is found in the pixels: the contrast of its ink with
// the background around it, in the sense of the web's accessibility
// guidelines, is at least 4.5:1. Nothing is taken from palette values.
#include "gui_helpers.h"

#include "skin_look.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <map>

using namespace testing_gui;

namespace {

constexpr double kLeast = 4.5;
// The ink is what this many pixels of a text reach at least: a glyph's
// strokes reach it, a stray pixel of a frame's corner does not count.
constexpr std::size_t kInkPixels = 3;

double Luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in an area of an image. Each row's background is
// the colour most of its pixels have (so gradients from top to bottom are
// followed); the text's ink is what stands out from it most.
double TextContrast(const QImage& image, QRect area)
{
    area &= image.rect();
    std::vector<double> ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::map<QRgb, int> counts;
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) & 0xffffff];
        const QRgb background =
            std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        for (int x = area.left(); x <= area.right(); ++x)
            ink.push_back(Contrast(image.pixel(x, y), background));
    }
    if (ink.size() < kInkPixels)
        return 1;
    std::nth_element(ink.begin(), ink.begin() + kInkPixels - 1, ink.end(), std::greater<>());
    return ink[kInkPixels - 1];
}

// The texts found in one grab, by name, with their contrast.
class Texts {
public:
    void Grab(QWidget* window) { image_ = window->grab().toImage(), window_ = window; }
    // A text in an area of a control of the grabbed window.
    void Add(const QString& name, const QWidget* control, const QRect& area)
    {
        const QRect inWindow(control->mapTo(window_, area.topLeft()), area.size());
        contrasts_[name] = TextContrast(image_, inWindow);
    }
    const std::map<QString, double>& Contrasts() const { return contrasts_; }

private:
    QImage image_;
    QWidget* window_ = nullptr;
    std::map<QString, double> contrasts_;
};

// The texts of every label, field and button of a window, by the kind of
// control, so that a control added later is measured too.
void AddControls(Texts& texts, QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts.Add(label->objectName(), label, label->contentsRect().adjusted(2, 1, -2, -1));
    }
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (field->isVisible() && !field->text().isEmpty()) {
            QWidget* named =
                field->objectName().startsWith(QLatin1String("qt_")) ? field->parentWidget() : field;
            texts.Add(named->objectName(), field, field->rect().adjusted(3, 3, -3, -3));
        }
    }
    for (QPushButton* button : window->findChildren<QPushButton*>())
        texts.Add(button->objectName(), button, button->rect().adjusted(4, 3, -4, -3));
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        const QFontMetrics metrics(box->font());
        texts.Add(
            box->objectName() + QStringLiteral(" title"), box,
            QRect(skin::kGroupBoxTitleLeft, 0, metrics.horizontalAdvance(box->title()), metrics.height()));
    }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* action : bar->actions())
            texts.Add(bar->objectName() + QLatin1Char(' ') + action->text(), bar,
                      bar->actionGeometry(action).adjusted(2, 1, -2, -1));
}

// The visible rows of a list, the chosen one by itself.
void AddRows(Texts& texts, QListView* list)
{
    QWidget* viewport = list->viewport();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0)) & viewport->rect();
        if (rect.height() < list->fontMetrics().height())
            continue; // not on view, or cut by the list's edge
        const bool chosen = list->selectionModel()->isRowSelected(row, {});
        texts.Add(list->objectName() +
                      (chosen ? QStringLiteral(" chosen row %1") : QStringLiteral(" row %1")).arg(row),
                  viewport, rect.adjusted(2, 0, -2, 0));
    }
}

// The view's first lines, and each mark in view.
void AddView(Texts& texts, QPlainTextEdit* view)
{
    QWidget* viewport = view->viewport();
    const int line = view->fontMetrics().lineSpacing();
    texts.Add(view->objectName() + QStringLiteral(" lines"), viewport,
              QRect(2, 2, viewport->width() - 4, 3 * line));
    int n = 0;
    for (const QTextEdit::ExtraSelection& mark : view->extraSelections()) {
        QTextCursor start = mark.cursor, end = mark.cursor;
        start.setPosition(mark.cursor.selectionStart());
        end.setPosition(mark.cursor.selectionEnd());
        const QRect from = view->cursorRect(start), to = view->cursorRect(end);
        if (from.top() != to.top() || !viewport->rect().contains(from))
            continue; // across a line break, or out of view
        texts.Add(view->objectName() + QStringLiteral(" mark %1").arg(n++), viewport,
                  QRect(from.left() + 1, from.top() + 1, to.left() - from.left() - 2, from.height() - 2));
    }
}

QString Report(const std::map<QString, double>& contrasts, bool failuresOnly)
{
    QStringList lines;
    for (const auto& [name, contrast] : contrasts)
        if (!failuresOnly || contrast < kLeast)
            lines << QStringLiteral("%1: %2:1").arg(name).arg(contrast, 0, 'f', 2);
    return lines.join(QStringLiteral("; "));
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT
private slots:
    // The measure itself: near-white on the skin's light blue is far below
    // the least contrast, the skin's ink on it well above.
    void measureSeesPoorText_data()
    {
        QTest::addColumn<QRgb>("ink");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("near white") << QRgb(0xf0f0f0) << 1.3 << 1.8;
        QTest::newRow("the skin's ink") << QRgb(0x1f3550) << 7.0 << 8.0;
    }
    void measureSeesPoorText()
    {
        QFETCH(QRgb, ink);
        QFETCH(double, low);
        QFETCH(double, high);
        QLabel label(QStringLiteral("Фильтр слов"));
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, QColor(0xb0cef1));
        palette.setColor(QPalette::WindowText, QColor(ink));
        label.setPalette(palette);
        label.setAutoFillBackground(true);
        label.adjustSize();
        const double contrast = TextContrast(label.grab().toImage(), label.rect());
        QVERIFY2(contrast > low && contrast < high, qPrintable(QString::number(contrast)));
    }

    void everyTextIsReadable_data()
    {
        QTest::addColumn<DesktopLook>("look");
        QTest::addColumn<bool>("dark"); // the skin's variant it chooses
        QTest::newRow("light, Qt's own") << DesktopLook::Fallback << false;
        QTest::newRow("dark, qt6ct darker") << DesktopLook::Darker << true;
        QTest::newRow("high contrast, black") << DesktopLook::HighContrastBlack << true;
        QTest::newRow("high contrast, white") << DesktopLook::HighContrastWhite << false;
    }
    void everyTextIsReadable()
    {
        QFETCH(DesktopLook, look);
        QFETCH(bool, dark);
        const Desktop desktop(DesktopPalette(look), QByteArray());
        QCOMPARE(skin::CurrentVariant(), dark ? skin::Variant::Dark : skin::Variant::Light);
        ShownWindows w;
        QApplication::setActiveWindow(w.form.get());
        auto* filter = w.form->findChild<QLineEdit*>("filterEdit");
        auto* query = w.form->findChild<QLineEdit*>("searchEdit");
        auto* list = w.form->findChild<QListView*>("resultList");
        auto* view = w.form->findChild<QPlainTextEdit*>("interpretationView");
        // A filter typed, a search run, an entry of its results open with
        // the search's places marked; the list keeps the focus.
        filter->setFocus();
        TypeText(filter, QStringLiteral("в"));
        query->setFocus();
        TypeText(query, QStringLiteral("деньги"));
        QTest::keyClick(query, Qt::Key_Return);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(!view->extraSelections().isEmpty());

        Texts texts;
        texts.Grab(w.form.get());
        AddControls(texts, w.form.get());
        AddRows(texts, list);
        AddView(texts, view);

        // The about window, the focus on its button, then on its link.
        w.about->move(w.form->geometry().right() + 50, w.form->y());
        w.about->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.about));
        QApplication::setActiveWindow(w.about);
        auto* ok = w.about->findChild<QPushButton*>("okButton");
        auto* link = w.about->findChild<QLabel*>("webLink");
        ok->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ok->hasFocus());
        texts.Grab(w.about);
        AddControls(texts, w.about);
        link->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(link->hasFocus());
        texts.Grab(w.about);
        texts.Add(QStringLiteral("webLink with the focus"), link,
                  link->contentsRect().adjusted(2, 1, -2, -1));
        w.about->hide();

        // The menu, open, with an item chosen.
        QApplication::setActiveWindow(w.form.get());
        auto* bar = w.form->findChild<QMenuBar*>("mainMenu");
        auto* menu = w.form->findChild<QMenu*>("programMenu");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        texts.Grab(w.form.get());
        texts.Add(QStringLiteral("mainMenu, open"), bar,
                  bar->actionGeometry(menu->menuAction()).adjusted(2, 1, -2, -1));
        menu->setActiveAction(menu->actions().front());
        texts.Grab(menu);
        for (QAction* action : menu->actions())
            texts.Add(QStringLiteral("menu item ") + action->text() +
                          (action == menu->activeAction() ? QStringLiteral(", chosen") : QString()),
                      menu, menu->actionGeometry(action).adjusted(4, 1, -4, -1));
        menu->close();
        QTRY_VERIFY(!menu->isVisible());

        // A tooltip.
        QToolTip::showText(filter->mapToGlobal(QPoint(10, 10)), filter->toolTip(), filter);
        QWidget* tip = nullptr;
        QTRY_VERIFY((tip = [] {
                        for (QWidget* top : QApplication::topLevelWidgets())
                            if (top->inherits("QTipLabel") && top->isVisible())
                                return top;
                        return static_cast<QWidget*>(nullptr);
                    }()) != nullptr);
        texts.Grab(tip);
        texts.Add(QStringLiteral("tooltip"), tip, tip->contentsRect().adjusted(2, 1, -2, -1));
        QToolTip::hideText();

        // Every kind of text was found.
        const auto& contrasts = texts.Contrasts();
        const auto found = [&contrasts](const QString& prefix) {
            return std::any_of(contrasts.begin(), contrasts.end(),
                               [&prefix](const auto& c) { return c.first.startsWith(prefix); });
        };
        for (const char* name : {"filterCaption",
                                 "searchCaption",
                                 "keywordLabel",
                                 "dayNoteLabel",
                                 "statusPanel",
                                 "filterEdit",
                                 "searchEdit",
                                 "fontSizeSpin",
                                 "searchButton",
                                 "mainMenu",
                                 "resultList chosen row",
                                 "resultList row",
                                 "interpretationView lines",
                                 "interpretationView mark",
                                 "descriptionLabel",
                                 "webLink",
                                 "okButton",
                                 "productBox title",
                                 "menu item",
                                 "tooltip"})
            QVERIFY2(found(QLatin1String(name)), name);
        qInfo().noquote() << "lowest:"
                          << Report({*std::min_element(
                                        contrasts.begin(), contrasts.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; })},
                                    false);
        QVERIFY2(Report(contrasts, true).isEmpty(), qPrintable(Report(contrasts, true)));
    }
};

LUNAVEL_GUI_TEST_MAIN(TestContrast)
#include "tst_contrast.moc"
