// Small helpers for driving the real windows with real events.
#pragma once

#include "about_window.h"
#include "app/application.h"
#include "dreambook/dictionary.h"
#include "main_window.h"
#include "text_codec.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPalette>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <functional>
#include <memory>

namespace testing_gui {

// The two windows as the program makes them: the main window shown, the about
// window its hidden child, which the main window's menu shows.
struct ShownWindows {
    std::unique_ptr<MainWindow> form = std::make_unique<MainWindow>();
    AboutWindow* about = new AboutWindow(form.get()); // owned by the main window

    ShownWindows()
    {
        form->setAboutWindow(about);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;
};

// QTest::keyClicks cannot send Cyrillic: one event per character instead.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Events for the next pass of the event loop (inside a search: its next
// yield): a click at the middle of a widget, and text typed into it.
inline void PostClick(QWidget* w)
{
    const QPointF p = QRectF(w->rect()).center();
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, p, w->mapToGlobal(p),
                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, p, w->mapToGlobal(p),
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

inline void PostText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        QCoreApplication::postEvent(
            w, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch)));
        QCoreApplication::postEvent(
            w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch)));
    }
}

inline QStringList Items(const QListView* list)
{
    QStringList items;
    const QAbstractItemModel* m = list->model();
    for (int r = 0; r < m->rowCount(); ++r)
        items << m->index(r, 0).data().toString();
    return items;
}

inline QString Q(std::string_view cp1251)
{
    return ui::ToQString(cp1251);
}

// The master list, as the user sees it.
inline QStringList MasterList()
{
    QStringList all;
    for (const std::string_view k : dreambook::BuiltinDictionary().masterList)
        all << Q(k);
    return all;
}

// Calls `onPass` once per pass of the event loop for as long as it lives: an
// event that posts itself again is delivered once per pass (what is posted
// during a pass waits for the next), so inside a long task that yields, once
// per yield. The argument counts the passes from 0.
class EachPass final : public QObject {
    Q_OBJECT
public:
    explicit EachPass(std::function<void(int)> onPass) : onPass_(std::move(onPass)) { Post(); }
    ~EachPass() override { QCoreApplication::removePostedEvents(this, Type()); }
    int Count() const { return count_; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != Type())
            return QObject::event(e);
        Post();
        onPass_(count_++);
        return true;
    }

private:
    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void Post() { QCoreApplication::postEvent(this, new QEvent(Type())); }
    std::function<void(int)> onPass_;
    int count_ = 0;
};

// Palettes a desktop's platform theme hands over.
enum class DesktopLook {
    Fallback,          // the one Qt falls back on, light
    Darker,            // qt6ct's "darker" colour scheme
    HighContrastBlack, // white and yellow on black
    HighContrastWhite, // black on white
};

inline QPalette DesktopPalette(DesktopLook look)
{
    const std::unique_ptr<QStyle> fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
    QPalette palette = fusion->standardPalette();
    // Roles in QPalette's order, from WindowText to PlaceholderText.
    const auto roles = [&palette](std::initializer_list<QRgb> colors) {
        int role = 0;
        for (const QRgb c : colors)
            palette.setColor(QPalette::ColorRole(role++), QColor::fromRgba(c));
    };
    switch (look) {
    case DesktopLook::Fallback:
        break;
    case DesktopLook::Darker:
        roles({0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff,
               0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9,
               0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff});
        break;
    case DesktopLook::HighContrastBlack:
        roles({0xffffffff, 0xff000000, 0xffffffff, 0xff808080, 0xffffffff, 0xff808080, 0xffffffff,
               0xffffffff, 0xffffffff, 0xff000000, 0xff000000, 0xffffffff, 0xff1aebff, 0xff000000,
               0xffffff00, 0xff00ff00, 0xff000000, 0xff000000, 0xff000000, 0xffffffff, 0xffc0c0c0});
        break;
    case DesktopLook::HighContrastWhite:
        roles({0xff000000, 0xffffffff, 0xffffffff, 0xff808080, 0xff000000, 0xff808080, 0xff000000,
               0xff000000, 0xff000000, 0xffffffff, 0xffffffff, 0xff000000, 0xff37006e, 0xffffffff,
               0xff00009f, 0xff600000, 0xffffffff, 0xff000000, 0xffffffff, 0xff000000, 0xff404040});
        break;
    }
    return palette;
}

// The desktop palette and LUNAVEL_SKIN as a test sets them (a null setting:
// unset), with the skin chosen from them as the program does at start-up;
// put back as they were when it ends: the light skin over Qt's own palette.
class Desktop {
public:
    Desktop(const QPalette& palette, const QByteArray& setting)
    {
        QApplication::setPalette(palette);
        if (setting.isNull())
            qunsetenv("LUNAVEL_SKIN");
        else
            qputenv("LUNAVEL_SKIN", setting);
        lunavel::Application::applySkin();
    }
    ~Desktop()
    {
        qunsetenv("LUNAVEL_SKIN");
        QApplication::setPalette(DesktopPalette(DesktopLook::Fallback));
        lunavel::Application::applySkin();
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
};

inline QString Interpretation(const QString& keyword)
{
    static dreambook::InterpretBuffer buffer;
    const std::string key = ui::FromQString(keyword);
    return Q(dreambook::InterpretDream(key.c_str(), buffer));
}

} // namespace testing_gui

// A QtTest main that runs the tests inside the program's own application object.
#define LUNAVEL_GUI_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        lunavel::Application app(argc, argv);                                                                \
        TestClass test;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
