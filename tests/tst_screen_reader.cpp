// What a screen reader hears from the running window: the accessibility events
// the window sends, recorded where Qt's bridge would pass them on (with
// accessibility switched on, as a screen reader switches it on), each with the
// name and state of what it is about at the moment it is sent. A search says
// what it found, once, when it has listed everything; every move in the result
// list names the row it lands on, the first Down included; the day note is
// said when the window first becomes active and again on a new day.
#include "brute_force.h"
#include "cache_view.h"
#include "gui_helpers.h"

#include "app/exception_policy.h"
#include "dreambook/day_notes.h"
#include "platform/local_time.h"
#include "spoken_text.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace testing_gui;

namespace {

struct Heard {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString name;
    QAccessible::State state;
};

QList<Heard>& Log()
{
    static QList<Heard> log;
    return log;
}

void Record(QAccessibleEvent* event)
{
    QAccessibleInterface* i = event->accessibleInterface();
    Log() << Heard{event->type(), event->object(), event->child(), i ? i->text(QAccessible::Name) : QString(),
                   i ? i->state() : QAccessible::State{}};
}

// What the window said without the focus moving, in order.
QStringList Announced()
{
    QStringList said;
    for (const Heard& h : Log())
        if (h.type == QAccessible::ObjectShow && h.object && h.object->objectName() == "announcer")
            said << h.name;
    return said;
}

// The rows of the list that took the focus, in order, by the names the screen
// reader reads; a row heard as not current or not chosen is marked.
QStringList FocusedRows(const QObject* list)
{
    QStringList rows;
    for (const Heard& h : Log())
        if (h.type == QAccessible::Focus && h.object == list && h.child >= 0)
            rows << h.name +
                        (h.state.focused && h.state.selected ? QString() : QStringLiteral(" (not chosen)"));
    return rows;
}

void PostKey(QWidget* w, Qt::Key key)
{
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// What the search must say for a query: how many keywords hold it.
QString Outcome(const QString& query)
{
    static const std::vector<std::string> lowered =
        testing_cache::ExpectedTexts(dreambook::BuiltinDictionary());
    const auto found =
        brute_force::SearchMatches(dreambook::BuiltinDictionary(), lowered, ui::FromQString(query)).size();
    return ui::SearchOutcome(static_cast<int>(found));
}

// The windows as a user has them: the main window active, as the desktop makes
// it, with what that said already heard.
struct Window : ShownWindows {
    QLineEdit* filter = form->findChild<QLineEdit*>("filterEdit");
    QLineEdit* query = form->findChild<QLineEdit*>("searchEdit");
    QListView* list = form->findChild<QListView*>("resultList");
    QLabel* note = form->findChild<QLabel*>("dayNoteLabel");

    explicit Window(bool activate = true)
    {
        if (activate) {
            QApplication::setActiveWindow(form.get());
            QCoreApplication::processEvents();
        }
        Log().clear();
    }
    void TypeQuery(const QString& text)
    {
        query->setFocus();
        query->clear();
        TypeText(query, text);
        Log().clear();
    }
};

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        lunavel::SetMessageBoxHook([](const QString&, const QString& text) { QFAIL(qPrintable(text)); });
        platform::SetDayOfMonthSource([] { return 13; });
        // What happens when a screen reader starts: Qt's accessibility goes on.
        QAccessible::installUpdateHandler(Record);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void searchSaysWhatItFoundOnce_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("said");
        QTest::newRow("a common word") << "вода" << Outcome("вода");
        QTest::newRow("in capitals") << "ВОДА" << Outcome("вода");
        QTest::newRow("a rare word") << "абажур" << Outcome("абажур");
        QTest::newRow("nothing") << "щщщщ"
                                 << "Ничего не найдено";
        QTest::newRow("a character no text holds") << "\u263A"
                                                   << "Ничего не найдено";
    }
    void searchSaysWhatItFoundOnce()
    {
        QFETCH(QString, query);
        QFETCH(QString, said);
        Window w;
        w.TypeQuery(query);
        QTest::keyClick(w.query, Qt::Key_Return);
        QCOMPARE(Announced(), QStringList{said});
        QCOMPARE(ui::SearchOutcome(static_cast<int>(Items(w.list).size())), said);
    }

    // What the user does in the search's first yield decides what is said.
    void searchInterruptedSaysOnlyWhatEndsIt_data()
    {
        QTest::addColumn<QString>("interruption");
        QTest::addColumn<QString>("said"); // empty: nothing
        QTest::newRow("the filter takes the list over") << "filter" << QString();
        QTest::newRow("Enter again with one more letter") << "enter" << Outcome("водах");
        QTest::newRow("the window closes") << "close" << QString();
    }
    void searchInterruptedSaysOnlyWhatEndsIt()
    {
        QFETCH(QString, interruption);
        QFETCH(QString, said);
        Window w;
        w.TypeQuery(QStringLiteral("вода"));
        if (interruption == "filter") {
            PostText(w.filter, MasterList().front().left(1));
        } else if (interruption == "enter") {
            PostText(w.query, QStringLiteral("х"));
            PostKey(w.query, Qt::Key_Return);
        } else {
            QMetaObject::invokeMethod(w.form.get(), &QWidget::close, Qt::QueuedConnection);
        }
        QTest::keyClick(w.query, Qt::Key_Return);
        QCOMPARE(Announced(), said.isEmpty() ? QStringList() : QStringList{said});
    }

    void everyMoveInTheListNamesItsRow_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("rows"); // -1: the last row
        const int down = Qt::Key_Down;
        const int up = Qt::Key_Up;
        QTest::newRow("the first Down") << QString() << QList<int>{down} << QList<int>{0};
        QTest::newRow("down, down, up") << QString() << QList<int>{down, down, up} << QList<int>{0, 1, 0};
        QTest::newRow("End, Home") << QString() << QList<int>{Qt::Key_End, Qt::Key_Home} << QList<int>{-1, 0};
        QTest::newRow("filtered: the first Down, then one more")
            << MasterList().front().left(2) << QList<int>{down, down} << QList<int>{0, 1};
    }
    void everyMoveInTheListNamesItsRow()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, rows);
        Window w;
        w.filter->setFocus();
        TypeText(w.filter, filter);
        QTest::keyClick(w.filter, Qt::Key_Tab); // into the list, as the user comes to it
        QCOMPARE(QApplication::focusWidget(), w.list);
        Log().clear();
        for (const int key : keys)
            QTest::keyClick(w.list, Qt::Key(key));
        const QStringList items = Items(w.list);
        QStringList expected;
        for (const int row : rows)
            expected << items.at(row < 0 ? items.size() - 1 : row);
        QCOMPARE(FocusedRows(w.list), expected);
    }

    void dayNoteIsSaidWhenTheWindowFirstBecomesActive_data()
    {
        QTest::addColumn<int>("day");
        QTest::newRow("13th") << 13;
        QTest::newRow("31st") << 31;
        QTest::newRow("1st, which begins with a space") << 1;
    }
    void dayNoteIsSaidWhenTheWindowFirstBecomesActive()
    {
        QFETCH(int, day);
        const auto restore = qScopeGuard([] { platform::SetDayOfMonthSource([] { return 13; }); });
        platform::SetDayOfMonthSource([day] { return day; });
        Window w(false);
        QVERIFY(Announced().isEmpty()); // shown, but not yet active

        QApplication::setActiveWindow(w.form.get());
        QTRY_COMPARE(Announced().size(), 1);
        const QString first = Announced().front();
        QVERIFY2(first.startsWith(QStringLiteral("Сны")), qPrintable(first)); // Cyrillic С
        QVERIFY2(!first.contains(QRegularExpression("[A-Za-z]")), qPrintable(first));
        QCOMPARE(first, w.note->accessibleName().trimmed());
        // Coming back to the window says nothing more.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(w.form.get());
        QCoreApplication::processEvents();
        QCOMPARE(Announced().size(), 1);
    }
};

LUNAVEL_GUI_TEST_MAIN(TestScreenReader)
#include "tst_screen_reader.moc"
