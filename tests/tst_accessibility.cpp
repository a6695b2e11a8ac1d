// The windows as a screen reader meets them, through Qt's accessibility
// interfaces: every control a user works with has a name taken from the
// window's own texts, the controls the window keeps hidden are not in the
// tree, the day note reads as Russian, and the keyboard alone reaches every
// function (Tab order, the menu, the about window's link and button).
#include "gui_helpers.h"

#include "about_window.h"
#include "app/exception_policy.h"
#include "dreambook/day_notes.h"
#include "main_window.h"
#include "platform/local_time.h"
#include "platform/url_opener.h"
#include "spoken_text.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

using namespace testing_gui;

namespace {

// Control looks up a descendant of the form by object name and type T, and gives null when none
// matches; form and about come from ShownWindows.
struct Window : ShownWindows {
    template <class T = QWidget> T* Control(const char* name) const { return form->findChild<T*>(name); }
};

// Every interface reachable from the root, depth first.
QList<QAccessibleInterface*> Tree(QObject* root)
{
    // Walks the tree with an explicit stack. Children are pushed last to first, so takeLast pops
    // child 0 first and the list comes out in pre-order: for a root with children A and B, the
    // order is root, A, A's subtree, then B. A null interface, from the root or from any child, is
    // skipped and adds nothing.
    QList<QAccessibleInterface*> all;
    QList<QAccessibleInterface*> stack{QAccessible::queryAccessibleInterface(root)};
    while (!stack.isEmpty()) {
        QAccessibleInterface* i = stack.takeLast();
        if (!i)
            continue;
        all << i;
        for (int c = i->childCount() - 1; c >= 0; --c)
            stack << i->child(c);
    }
    return all;
}

// Linear search of the whole walk for the first interface whose object is the given one. Null
// means the object cannot be reached from root, which is what the hidden-control test checks for.
QAccessibleInterface* InTree(QObject* root, QObject* object)
{
    for (QAccessibleInterface* i : Tree(root))
        if (i->object() == object)
            return i;
    return nullptr;
}

QString Name(QObject* root, QObject* object)
{
    QAccessibleInterface* i = InTree(root, object);
    // Gives a visible placeholder instead of an empty string, so a failed comparison shows that
    // the control was absent rather than unnamed.
    return i ? i->text(QAccessible::Name) : QStringLiteral("<not in the tree>");
}

QString FocusName()
{
    // Empty when no widget has focus, so a Tab that loses focus shows up as an empty entry in the
    // order list.
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test in this class.
    void initTestCase()
    {
        // Any message box raised during these tests fails the current test and carries the box's
        // text into the log.
        lunavel::SetMessageBoxHook([](const QString&, const QString& text) { QFAIL(qPrintable(text)); });
        // Pins the day of month so each window built here shows the same day note. The day-note
        // rows set their own day and put 13 back afterwards.
        platform::SetDayOfMonthSource([] { return 13; });
    }

    // Each row gives an object name, the name a screen reader should read, and the role, stored as
    // a plain int.
    void controlsAreNamedFromTheWindowsTexts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("filter") << "filterEdit"
                                << "Фильтр слов" << int(QAccessible::EditableText);
        QTest::newRow("search") << "searchEdit"
                                << "Поиск слова в толкованиях (лучше 1 слово)"
                                << int(QAccessible::EditableText);
        QTest::newRow("result list") << "resultList"
                                     << "Сны" << int(QAccessible::List);
        QTest::newRow("view") << "interpretationView"
                              << "Толкование" << int(QAccessible::EditableText);
        QTest::newRow("search button") << "searchButton"
                                       << "Поиск" << int(QAccessible::Button);
        QTest::newRow("progress") << "searchProgress"
                                  << "Ход поиска" << int(QAccessible::ProgressBar);
        QTest::newRow("font size") << "fontSizeSpin"
                                   << "Размер шрифта" << int(QAccessible::SpinBox);
    }
    void controlsAreNamedFromTheWindowsTexts()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        Window w;
        // Uses InTree rather than queryAccessibleInterface so the control must also be reachable
        // from the form's root, not just have an interface of its own.
        QAccessibleInterface* i = InTree(w.form.get(), w.Control(control.toLatin1()));
        QVERIFY2(i, "not in the tree");
        QCOMPARE(i->text(QAccessible::Name), name);
        QCOMPARE(int(i->role()), role);
    }

    void everyControlAUserReachesHasAName()
    {
        Window w;
        for (QAccessibleInterface* i : Tree(w.form.get())) {
            const QAccessible::State s = i->state();
            // Only interfaces a user can tab to and that are not invisible must be named. Items
            // with no QObject are reported as "an item".
            if (s.focusable && !s.invisible)
                QVERIFY2(
                    !i->text(QAccessible::Name).trimmed().isEmpty(),
                    qPrintable(QStringLiteral("%1 (role %2) has no name")
                                   .arg(i->object() ? i->object()->objectName() : QStringLiteral("an item"))
                                   .arg(int(i->role()))));
        }
    }

    void hiddenControlsAreNotInTheTree()
    {
        Window w;
        // These two controls are kept hidden by the window and must be absent from the tree.
        QVERIFY(!InTree(w.form.get(), w.Control("masterList")));
        QVERIFY(!InTree(w.form.get(), w.Control("loweredFilterEdit")));
        // Their containers still give everything else.
        QVERIFY(InTree(w.form.get(), w.Control("dayNoteLabel")));
        QVERIFY(InTree(w.form.get(), w.Control("filterEdit")));
        // The panel must still expose exactly its one child, and indexOfChild must give back 0 for
        // that child.
        QAccessibleInterface* panel = InTree(w.form.get(), w.Control("dayNotePanel"));
        QVERIFY(panel);
        QCOMPARE(panel->childCount(), 1);
        QCOMPARE(panel->indexOfChild(panel->child(0)), 0);
    }

    void dayNoteReadsAsRussian_data()
    {
        QTest::addColumn<int>("day");
        // One row for each day from 1 to kDaysInMonth.
        for (int day = 1; day <= dreambook::kDaysInMonth; ++day)
            QTest::newRow(qPrintable(QString::number(day))) << day;
    }
    void dayNoteReadsAsRussian()
    {
        QFETCH(int, day);
        // The lambda captures this row's day, so the window built on the next line shows that
        // day's note.
        platform::SetDayOfMonthSource([day] { return day; });
        Window w;
        auto* note = w.Control<QLabel>("dayNoteLabel");
        const QString shown = Q(dreambook::DayNote(day));
        QCOMPARE(note->text(), shown); // the screen keeps the stored letters
        const QString spoken = Name(w.form.get(), note);
        // The spoken name has the same length as the shown text but no Latin letter, so any Latin
        // letters in the stored note are replaced one for one rather than dropped.
        QVERIFY2(!spoken.contains(QRegularExpression("[A-Za-z]")), qPrintable(spoken));
        QCOMPARE(spoken.size(), shown.size());
        QVERIFY(spoken.trimmed().startsWith(QStringLiteral("Сны"))); // Cyrillic С
        // Puts back the day set in initTestCase for the tests that follow.
        platform::SetDayOfMonthSource([] { return 13; });
    }

    // The rows cover each Russian plural form. A number ending in 1 but not 11 takes "слово". One
    // ending in 2 to 4 but not 12 to 14 takes "слова". Everything else takes "слов". For example,
    // 21 gives "слово", 111 gives "слов", and 5574 (ends in 4, tens digit 7) gives "слова". Zero
    // has its own wording.
    void spokenCountsAgreeWithTheNumber_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("found");
        QTest::newRow("0") << 0 << "нет слов"
                           << "Ничего не найдено";
        QTest::newRow("1") << 1 << "1 слово"
                           << "Найдено 1 слово";
        QTest::newRow("2") << 2 << "2 слова"
                           << "Найдено 2 слова";
        QTest::newRow("4") << 4 << "4 слова"
                           << "Найдено 4 слова";
        QTest::newRow("5") << 5 << "5 слов"
                           << "Найдено 5 слов";
        QTest::newRow("11") << 11 << "11 слов"
                            << "Найдено 11 слов";
        QTest::newRow("12") << 12 << "12 слов"
                            << "Найдено 12 слов";
        QTest::newRow("14") << 14 << "14 слов"
                            << "Найдено 14 слов";
        QTest::newRow("21") << 21 << "21 слово"
                            << "Найдено 21 слово";
        QTest::newRow("22") << 22 << "22 слова"
                            << "Найдено 22 слова";
        QTest::newRow("25") << 25 << "25 слов"
                            << "Найдено 25 слов";
        QTest::newRow("101") << 101 << "101 слово"
                             << "Найдено 101 слово";
        QTest::newRow("111") << 111 << "111 слов"
                             << "Найдено 111 слов";
        QTest::newRow("112") << 112 << "112 слов"
                             << "Найдено 112 слов";
        QTest::newRow("5574") << 5574 << "5574 слова"
                              << "Найдено 5574 слова";
        QTest::newRow("50000") << 50000 << "50000 слов"
                               << "Найдено 50000 слов";
    }
    void spokenCountsAgreeWithTheNumber()
    {
        QFETCH(int, count);
        QFETCH(QString, words);
        QFETCH(QString, found);
        QCOMPARE(ui::WordCount(count), words);
        QCOMPARE(ui::SearchOutcome(count), found);
    }

    // The list reports no children (a screen reader would count them one by
    // one) and gives any row by its number; its description tells its size.
    void listGivesItsRowsOnDemand_data()
    {
        // Three filters: an empty one, which leaves the whole list; the first two characters of
        // the last keyword, which matches at least that keyword; and one meant to match nothing,
        // giving n = 0.
        QTest::addColumn<QString>("filter");
        QTest::newRow("the whole list") << QString();
        QTest::newRow("filtered") << MasterList().back().left(2);
        QTest::newRow("empty") << QStringLiteral("щщщ");
    }
    void listGivesItsRowsOnDemand()
    {
        QFETCH(QString, filter);
        Window w;
        auto* list = w.Control<QListView>("resultList");
        QAccessibleInterface* i = InTree(w.form.get(), list);
        QVERIFY(i);
        // Rows asked for before the list changes must not outlive it.
        QAccessibleInterface* before = i->child(0);
        // Before any filter is typed, row 0 names the first keyword of the master list.
        QVERIFY(before);
        QCOMPARE(before->text(QAccessible::Name), MasterList().front());
        TypeText(w.Control("filterEdit"), filter);
        const QStringList items = Items(list);

        // childCount is 0 even though rows exist, and the size reaches the user only through the
        // description, in the same wording as WordCount.
        QCOMPARE(i->childCount(), 0);
        QCOMPARE(i->text(QAccessible::Description), ui::WordCount(static_cast<int>(items.size())));
        QAccessibleTableInterface* table = i->tableInterface();
        QVERIFY(table); // which is what makes Qt's bridge say it manages its descendants
        QCOMPARE(table->rowCount(), items.size());
        QCOMPARE(table->columnCount(), 1);
        const qsizetype n = items.size();
        // Checks the first, middle and last rows; for n = 5 those are 0, 2 and 4. When n is 0, all
        // three are skipped (0 is not below 0, and −1 is negative). When n is 1, row 0 is checked
        // three times.
        for (const qsizetype row : {qsizetype(0), n / 2, n - 1}) {
            if (row < 0 || row >= n)
                continue;
            QAccessibleInterface* r = i->child(static_cast<int>(row));
            QVERIFY(r);
            QCOMPARE(r->text(QAccessible::Name), items.at(row));
            QCOMPARE(r->role(), QAccessible::ListItem);
            QCOMPARE(r->parent(), i);
            QCOMPARE(i->indexOfChild(r), row);
            QCOMPARE(table->cellAt(static_cast<int>(row), 0), r);
        }
        // Row numbers just past either end give no interface.
        QVERIFY(!i->child(static_cast<int>(n)));
        QVERIFY(!i->child(-1));
        if (n > 0) {
            // The row under a point is the row drawn there.
            QAccessibleInterface* first = i->child(0);
            // Hit-testing the centre of row 0's rectangle must return that same row, and the row
            // must lie within the list's rectangle.
            QCOMPARE(i->childAt(first->rect().center().x(), first->rect().center().y()), first);
            QVERIFY(first->rect().intersects(i->rect()));
        }
    }

    void aboutWindowSaysItsTextAsItsDescription()
    {
        Window w;
        // The about window is queried directly rather than through InTree, since it is a window of
        // its own.
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w.about);
        QCOMPARE(i->role(), QAccessible::Dialog);
        const QString text = w.about->findChild<QLabel*>("descriptionLabel")->text();
        QVERIFY(text.startsWith(QStringLiteral("Подробное описание")));
        QCOMPARE(i->text(QAccessible::Description), text);
    }

    // Enter on the link; when the desktop cannot open it, a warning says so
    // and holds the address, selectable and copied by a button Tab reaches.
    void linkThatCannotBeOpenedIsGivenToCopy_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("button"); // pressed in the message box
        QTest::addColumn<bool>("copied");
        // opens is what the stubbed URL handler returns; button is the object name or text of the
        // button to press in the message box; copied is whether the clipboard should end up
        // holding the link's text.
        QTest::newRow("opened: no message") << true << QString() << false;
        QTest::newRow("not opened, copied") << false << "copyAddressButton" << true;
        QTest::newRow("not opened, OK") << false << "OK" << false;
    }
    void linkThatCannotBeOpenedIsGivenToCopy()
    {
        QFETCH(bool, opens);
        QFETCH(QString, button);
        QFETCH(bool, copied);
        Window w;
        // Every URL goes to a handler that reports success or failure as the row says. The guard
        // puts back the default handler when the test ends.
        platform::SetUrlHandler([opens](const QUrl&) { return opens; });
        const auto restore = qScopeGuard([] { platform::SetUrlHandler({}); });
        // Seeds the clipboard so an unwanted copy, or a copy that never happened, shows in the
        // last comparison.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        auto* link = w.about->findChild<QLabel*>("webLink");
        QString boxText;
        QAccessible::Role boxRole = QAccessible::NoRole;
        Qt::TextInteractionFlags boxFlags;
        QString pressed;
        bool aboutStayed = false;
        // Queued by a zero timer just before Return is pressed on the link, so it runs inside the
        // message box's own event loop. With no modal box it returns at once, leaving boxText
        // empty.
        const auto inTheBox = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            const auto closeIt = qScopeGuard([&] { box->close(); });
            boxText = box->text();
            boxRole = QAccessible::queryAccessibleInterface(box)->role();
            boxFlags = box->textInteractionFlags();
            QApplication::setActiveWindow(box);
            const auto wanted = [&] {
                const auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget());
                return b && (b->objectName() == button || b->text() == button);
            };
            // Up to three Tabs, stopping once the focused push button matches by object name or by
            // text such as "OK".
            for (int tab = 0; tab < 3 && !wanted(); ++tab)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (wanted()) {
                pressed = button;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            }
        };
        // Runs inside the about window's event loop, started by the trigger below. It presses
        // Return on the link, then processEvents lets the queued inTheBox run even when no box
        // opened, and finally it records whether the about window stayed open. The guard closes
        // the window either way.
        QTimer::singleShot(0, this, [&] {
            const auto closeIt = qScopeGuard([&] { w.about->close(); });
            QTRY_VERIFY(w.about->isVisible());
            QApplication::setActiveWindow(w.about);
            link->setFocus();
            QTimer::singleShot(0, this, inTheBox);
            QTest::keyClick(link, Qt::Key_Return);
            QCoreApplication::processEvents(); // the box's turn, had there been none
            aboutStayed = w.about->isVisible();
        });
        w.form->findChild<QAction*>("aboutAction")->trigger();
        QVERIFY(aboutStayed);
        if (opens) {
            QVERIFY2(boxText.isEmpty(), qPrintable(boxText));
        } else {
            QVERIFY(boxText.startsWith(QStringLiteral("Не удалось открыть адрес в браузере.")));
            QVERIFY(boxText.endsWith(link->text()));
            QCOMPARE(boxRole, QAccessible::AlertMessage); // read aloud as it opens
            QVERIFY(boxFlags.testFlag(Qt::TextSelectableByMouse));
            QVERIFY(boxFlags.testFlag(Qt::TextSelectableByKeyboard));
            QCOMPARE(pressed, button); // Tab reached it
        }
        // The clipboard changes only when the copy button was pressed. Otherwise it still holds
        // "before".
        QCOMPARE(QGuiApplication::clipboard()->text(), copied ? link->text() : QStringLiteral("before"));
    }

    void viewSaysWhichKeywordItShows()
    {
        Window w;
        const QString first = MasterList().front();
        auto* list = w.Control<QListView>("resultList");
        list->setFocus();
        // Down with nothing selected moves to row 0, so the view shows the first keyword and its
        // name says so after the prefix.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(Name(w.form.get(), w.Control("interpretationView")), QStringLiteral("Толкование: ") + first);
    }

    void tabReachesEveryControlInOrder()
    {
        Window w;
        w.Control("filterEdit")->setFocus();
        QStringList order{FocusName()};
        // Six Tabs from filterEdit pass through the five other controls and come back to
        // filterEdit, which shows the cycle closes.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << FocusName();
        }
        QCOMPARE(order, (QStringList{"filterEdit", "resultList", "interpretationView", "searchEdit",
                                     "searchButton", "fontSizeSpin", "filterEdit"}));
    }

    void keyboardAloneReachesTheMenuAndTheAboutWindow()
    {
        Window w;
        QList<QUrl> opened;
        platform::SetUrlHandler([&](const QUrl& url) {
            opened << url;
            return true;
        });
        QStringList aboutFocus;
        bool aboutSeen = false;
        // Queued just before Return in the menu, so it runs once the about window's own loop has
        // started.
        const auto inTheAboutWindow = [&] {
            // Runs inside the about window's own event loop; whatever
            // happens, the window closes at the end.
            const auto closeIt = qScopeGuard([&] { w.about->close(); });
            QTRY_VERIFY(w.about->isVisible());
            // What the desktop does for a new window (the offscreen platform
            // activates none by itself).
            QApplication::setActiveWindow(w.about);
            QVERIFY(w.about->isActiveWindow());
            aboutSeen = true;
            QWidget* link = w.about->findChild<QWidget*>("webLink");
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(i->role(), QAccessible::Link);
            QCOMPARE(i->text(QAccessible::Name), qobject_cast<QLabel*>(link)->text());
            QVERIFY(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            // Tab cycles between the link and OK.
            for (int tab = 0; tab < 2 && FocusName() != "webLink"; ++tab)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            aboutFocus << FocusName();
            // The stub handler records the URL and returns true, so no warning opens and the about
            // window stays open.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // follows the link
            QVERIFY(w.about->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            aboutFocus << FocusName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // OK
        };
        QTimer::singleShot(0, this, [&] {
            // F10 opens the menu; Down and Enter choose «О нас...», which
            // shows the about window modally.
            QTest::keyClick(w.form.get(), Qt::Key_F10);
            auto* menu = w.form->findChild<QMenu*>("programMenu");
            QTRY_VERIFY(menu->isVisible());
            QTest::keyClick(menu, Qt::Key_Down);
            QTimer::singleShot(0, this, inTheAboutWindow);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // Waits first until the about window has been seen or is showing, then until it has closed
        // again.
        QTRY_VERIFY(aboutSeen || w.about->isVisible());
        QTRY_VERIFY(!w.about->isVisible());
        QVERIFY(aboutSeen);
        QCOMPARE(aboutFocus, (QStringList{"webLink", "okButton"}));
        // Exactly one URL was handed over: the one from the single Return on the link.
        QCOMPARE(opened.size(), 1);
        platform::SetUrlHandler({});
    }

    // The about window is a child of the form yet a separate top-level window. When shown, its
    // transient parent is the form's window, and its centre lies within 4 pixels (Manhattan
    // distance) of the form's centre.
    void aboutWindowBelongsToTheMainWindow()
    {
        Window w;
        QCOMPARE(w.about->parentWidget(), w.form.get());
        QVERIFY(w.about->isWindow());
        QTimer::singleShot(0, this, [&] {
            const auto closeIt = qScopeGuard([&] { w.about->close(); });
            QTRY_VERIFY(w.about->isVisible());
            QVERIFY(w.about->windowHandle());
            QCOMPARE(w.about->windowHandle()->transientParent(), w.form->windowHandle());
            const QPoint centre = w.form->frameGeometry().center();
            QVERIFY((w.about->frameGeometry().center() - centre).manhattanLength() <= 4);
        });
        w.form->findChild<QAction*>("aboutAction")->trigger();
    }
};

LUNAVEL_GUI_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
