// The main window driven by real key and mouse events: start-up state, the
// filter and the keys that lead from it to the list, the result list, the
// interpretation view, Back and Forward, font size, copy, the day note, the
// menu and the about window, and the exception policy.
#include "brute_force.h"
#include "gui_helpers.h"

#include "about_window.h"
#include "app/exception_policy.h"
#include "dreambook/abort.h"
#include "dreambook/day_notes.h"
#include "lunavel/product.h"
#include "main_window.h"
#include "platform/local_time.h"
#include "platform/url_opener.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>

using namespace testing_gui;

namespace {
// Builds a shown main window through ShownWindows and looks up its controls by object name; a
// renamed control leaves its pointer null.
struct Window : ShownWindows {
    QLineEdit* filter = form->findChild<QLineEdit*>("filterEdit");
    QListView* list = form->findChild<QListView*>("resultList");
    QPlainTextEdit* view = form->findChild<QPlainTextEdit*>("interpretationView");
    QLabel* keyword = form->findChild<QLabel*>("keywordLabel");
    QLabel* note = form->findChild<QLabel*>("dayNoteLabel");
    QSpinBox* fontSize = form->findChild<QSpinBox*>("fontSizeSpin");

    QString Shown() const { return view->toPlainText(); }
    // Gives the text of the first selected row, or an empty string when no row is chosen; tests
    // use the empty string to mean "no row chosen".
    QString Selected() const
    {
        const auto rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : rows.front().data().toString();
    }
};

// The list a filter should show, computed by brute force over the built dictionary in the index
// order that FilterMatches returns.
QStringList StartingWith(const QString& prefix)
{
    const auto& d = dreambook::BuiltinDictionary();
    QStringList out;
    for (const std::uint32_t i : brute_force::FilterMatches(d, ui::FromQString(prefix)))
        out << Q(d.masterList[i]);
    return out;
}

// The keyword whose text is longest; tests use it to get a text taller than the view, so that the
// scroll bar has a range.
QString Longest()
{
    const auto& d = dreambook::BuiltinDictionary();
    const auto it = std::max_element(d.table.begin(), d.table.end(), [](const auto& a, const auto& b) {
        return a.text.size() < b.text.size();
    });
    return Q(it->keyword);
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    QStringList boxes_;

private slots:
    void initTestCase()
    {
        // Message boxes are collected here instead of being shown, and every box must carry the
        // program's caption.
        lunavel::SetMessageBoxHook([this](const QString& caption, const QString& text) {
            QCOMPARE(caption, QStringLiteral("Сонник Lunavel"));
            boxes_ << text;
        });
        // A fixed day keeps the day note predictable; tests that change the day set it back to 13
        // afterwards.
        platform::SetDayOfMonthSource([] { return 13; });
    }
    // Runs before each test function, so each test counts only the boxes it raised itself.
    void init() { boxes_.clear(); }

    void startUpState()
    {
        Window w;
        QCOMPARE(w.form->windowTitle(), QStringLiteral(LUNAVEL_MAIN_CAPTION));
        QCOMPARE(lunavel::Application::title(), QStringLiteral("Сонник Lunavel"));
        QCOMPARE(w.form->centralWidget()->size(), QSize(792, 546));
        // An equal minimum and maximum size means the user cannot resize the window.
        QCOMPARE(w.form->minimumSize(), w.form->maximumSize()); // not resizable
        QVERIFY(!(w.form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(Items(w.list), MasterList());
        QVERIFY(w.list->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(w.note->text(), Q(dreambook::DayNote(13)));
        QCOMPARE(w.form->statusPanelText(), Q(dreambook::Legend()));
        QVERIFY(w.Shown().isEmpty());
        QCOMPARE(w.fontSize->value(), 14);
        QCOMPARE(w.view->font().pointSize(), 14);
        QVERIFY(!w.form->findChild<QListView*>("masterList")->isVisible());
        QVERIFY(!w.form->findChild<QLineEdit*>("loweredFilterEdit")->isVisible());
        QVERIFY(boxes_.isEmpty());
    }

    void filterFollowsTheKeys()
    {
        Window w;
        const QString first = MasterList().front();
        w.filter->setFocus();
        // The filter is checked after each typed letter, so the list has to follow every key, not
        // only the final text.
        TypeText(w.filter, first.left(1));
        QCOMPARE(Items(w.list), StartingWith(first.left(1)));
        TypeText(w.filter, first.mid(1, 1));
        QCOMPARE(Items(w.list), StartingWith(first.left(2)));
        QCOMPARE(w.form->findChild<QLineEdit*>("loweredFilterEdit")->text(), first.left(2));
        QTest::keyClick(w.filter, Qt::Key_Backspace);
        QTest::keyClick(w.filter, Qt::Key_Backspace);
        QCOMPARE(Items(w.list), MasterList());

        // Capitals must give the same list as the lower-case letters.
        TypeText(w.filter, first.left(2).toUpper()); // capitals filter the same
        QCOMPARE(Items(w.list), StartingWith(first.left(2)));
        // A character with no Windows-1251 byte matches nothing; Backspace then restores the
        // two-letter list.
        TypeText(w.filter, QStringLiteral("\u263A")); // no Windows-1251 byte
        QVERIFY(Items(w.list).isEmpty());
        QTest::keyClick(w.filter, Qt::Key_Backspace);
        QCOMPARE(Items(w.list), StartingWith(first.left(2)));
        QVERIFY(boxes_.isEmpty()); // the empty filter's abort is silent
    }

    void arrowKeysAndTypeAheadShowEachInterpretation()
    {
        Window w;
        const QStringList all = MasterList();
        w.list->setFocus();
        // With no row chosen, the first Down chooses row 0 and shows its text.
        QTest::keyClick(w.list, Qt::Key_Down);
        QCOMPARE(w.Selected(), all[0]);
        QCOMPARE(w.Shown(), Interpretation(all[0]));
        QCOMPARE(w.keyword->text(), all[0]);
        QTest::keyClick(w.list, Qt::Key_Down);
        QCOMPARE(w.Shown(), Interpretation(all[1]));
        QCOMPARE(w.keyword->text(), all[1]);

        // Type-ahead: the first keyword beginning with the typed letters.
        const QString target = *std::find_if(
            all.begin(), all.end(), [](const QString& k) { return k.startsWith(QChar(0x0432)); }); // в
        // The wait outlasts the list's type-ahead interval (Qt's default is 400 ms), so the typed
        // letters start a new search instead of extending older keys.
        QTest::qWait(600); // a new prefix
        TypeText(w.list, target.left(2));
        QCOMPARE(w.Selected(), target);
        QCOMPARE(w.Shown(), Interpretation(target));

        // A mouse click on another row shows that one.
        const QModelIndex third = w.list->model()->index(2, 0);
        // The row is scrolled into view first, so that a click at its centre lands on it.
        w.list->scrollTo(third);
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.list->visualRect(third).center());
        QCOMPARE(w.Shown(), Interpretation(all[2]));
    }

    // Down or Enter in the filter: the focus goes to the list, its first row
    // chosen and shown, as choosing a row always does.
    void downOrEnterInTheFilterChoosesTheFirstRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("filtered");
        QTest::newRow("Down, whole list") << int(Qt::Key_Down) << int(Qt::NoModifier) << false;
        QTest::newRow("Down, filtered") << int(Qt::Key_Down) << int(Qt::NoModifier) << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    }
    void downOrEnterInTheFilterChoosesTheFirstRow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, filtered);
        Window w;
        // The longest text is taller than the view, so a return to the top can be seen on the
        // scroll bar.
        const QString prefix = Longest(); // a text longer than the view
        w.filter->setFocus();
        if (filtered)
            TypeText(w.filter, prefix);
        const QString first = filtered ? StartingWith(prefix).front() : MasterList().front();
        QScrollBar* bar = w.view->verticalScrollBar();
        // The second round presses the key with the first row already chosen; it must still show
        // that row's text from the top.
        for (int time = 0; time < 2; ++time) { // again, with the first row chosen already
            // The view is scrolled to the bottom first, so a value of 0 afterwards proves that the
            // key reset it.
            bar->setValue(bar->maximum());
            w.filter->setFocus();
            QTest::keyClick(w.filter, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QVERIFY(w.list->hasFocus());
            QCOMPARE(w.Selected(), first);
            QCOMPARE(w.Shown(), Interpretation(first));
            QCOMPARE(w.keyword->text(), first);
            // Only the filtered case is sure to show the long text, so only there must the view
            // have something to scroll.
            QVERIFY(bar->maximum() > 0 || !filtered);
            QCOMPARE(bar->value(), 0); // shown from the top
        }
        QTest::keyClick(w.list, Qt::Key_Down); // the list goes on from there
        // The list continues from the chosen first row: Down moves to row 1.
        QCOMPARE(w.list->currentIndex().row(), 1);
    }

    // With nothing to choose, the keys leave the focus in the filter.
    void downInTheFilterWithNothingListed()
    {
        Window w;
        w.filter->setFocus();
        TypeText(w.filter, QStringLiteral("☺"));
        QVERIFY(Items(w.list).isEmpty());
        // With an empty list, neither key has a row to choose, so the focus stays in the filter.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
            QTest::keyClick(w.filter, key);
            QVERIFY(w.filter->hasFocus());
        }
        QVERIFY(w.Shown().isEmpty());
    }

    // Back and Forward step through the entries read: the view, the keyword
    // and the list's chosen row follow, from the keys wherever the focus is
    // and from the mouse's buttons wherever the pointer is.
    void backAndForward_data()
    {
        QTest::addColumn<QString>("how");   // keys or buttons
        QTest::addColumn<QString>("where"); // the control with the focus, or under the pointer
        // One row for each control that Alt+Left and Alt+Right must work from when it has the
        // focus.
        for (const char* where :
             {"resultList", "filterEdit", "interpretationView", "searchEdit", "fontSizeSpin"})
            QTest::newRow(qPrintable(QStringLiteral("Alt+arrows in ") + where)) << "keys" << where;
        // One row for each control the Back and Forward mouse buttons must work over.
        for (const char* where :
             {"resultList", "interpretationView", "clientArea", "dayNoteLabel", "mainMenu"})
            QTest::newRow(qPrintable(QStringLiteral("mouse buttons over ") + where)) << "buttons" << where;
    }
    void backAndForward()
    {
        QFETCH(QString, how);
        QFETCH(QString, where);
        Window w;
        QWidget* place = w.form->findChild<QWidget*>(where);
        QVERIFY(place);
        // For scroll areas, mouse and key events go to the viewport, not to the frame around it.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(place))
            place = area->viewport();
        const auto step = [&](bool forward) {
            if (how == QLatin1String("keys")) {
                place->setFocus();
                QTest::keyClick(place, forward ? Qt::Key_Right : Qt::Key_Left, Qt::AltModifier);
            } else {
                // The click lands inside the control, 5 pixels from its right edge and halfway
                // down.
                QTest::mouseClick(place, forward ? Qt::ForwardButton : Qt::BackButton, {},
                                  QPoint(place->width() - 5, place->height() / 2));
            }
        };
        // The keyword shown, whether the view shows its text, and the chosen row.
        const auto state = [&w] {
            return QStringList{w.keyword->text(),
                               w.Shown() == Interpretation(w.keyword->text()) ? "its text" : "",
                               w.Selected()};
        };
        const auto shows = [](const QString& keyword, const QString& chosenRow) {
            return QStringList{keyword, "its text", chosenRow};
        };
        const QStringList all = MasterList();
        w.list->setFocus();
        // Three Downs read rows 0, 1 and 2, so the history holds three entries and stands at the
        // third.
        for (int i = 0; i < 3; ++i) // reads the first three entries
            QTest::keyClick(w.list, Qt::Key_Down);
        QCOMPARE(state(), shows(all[2], all[2]));
        step(false);
        QCOMPARE(state(), shows(all[1], all[1]));
        step(false);
        QCOMPARE(state(), shows(all[0], all[0]));
        // At the start of the history, Back leaves everything as it was.
        step(false); // nothing further back
        QCOMPARE(state(), shows(all[0], all[0]));
        step(true);
        QCOMPARE(state(), shows(all[1], all[1]));

        // An entry the list does not show: no row chosen for it.
        TypeText(w.filter, all.back().left(3));
        QVERIFY(!Items(w.list).contains(all[0]));
        w.list->setFocus();
        // The history stands at all[1], so reading the first filtered row drops all[2]. The
        // history is now all[0], all[1] and that row.
        QTest::keyClick(w.list, Qt::Key_Down); // reading another drops what lay ahead
        const QString last = StartingWith(all.back().left(3)).front();
        QCOMPARE(state(), shows(last, last));
        step(false);
        // all[1] is shown but not listed, so no row is chosen for it.
        QCOMPARE(state(), shows(all[1], QString()));
        step(false);
        QCOMPARE(state(), shows(all[0], QString()));
        step(true);
        step(true);
        QCOMPARE(state(), shows(last, last));
        // At the end of the history, Forward leaves everything as it was.
        step(true); // nothing further ahead
        QCOMPARE(state(), shows(last, last));
        QVERIFY(boxes_.isEmpty());
    }

    void nextKeywordStartsAtItsFirstLine()
    {
        Window w;
        const QString longest = Longest();
        TypeText(w.filter, longest);
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Down);
        QCOMPARE(w.Shown(), Interpretation(longest));
        QScrollBar* bar = w.view->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // The view is scrolled to the bottom, so a later value of 0 shows that it was reset.
        bar->setValue(bar->maximum());
        // A click on the keyword already chosen shows it again from the top.
        const QModelIndex chosen = w.list->selectionModel()->selectedRows().front();
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.list->visualRect(chosen).center());
        QCOMPARE(bar->value(), 0);
        bar->setValue(bar->maximum());
        // Clearing the filter lists everything with no row chosen, so the Down below chooses row 0
        // afresh, shown from the top with the cursor at the start.
        w.filter->clear(); // back to the whole list, no selection
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Down);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(w.view->textCursor().position(), 0);
    }

    void fontSizeFollowsTheSpinEdit()
    {
        Window w;
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Down);
        w.fontSize->setFocus();
        // Two steps up from the starting 14 give 16, and the view's font follows at once.
        QTest::keyClick(w.fontSize, Qt::Key_Up);
        QTest::keyClick(w.fontSize, Qt::Key_Up);
        QCOMPARE(w.view->font().pointSize(), 16);
        // Reading another entry keeps the chosen size.
        QTest::keyClick(w.list, Qt::Key_Down);
        QCOMPARE(w.view->font().pointSize(), 16);
        // The arrows keep to 2..36.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(w.fontSize, Qt::Key_Up);
        QCOMPARE(w.fontSize->text(), QStringLiteral("36"));
        QCOMPARE(w.view->font().pointSize(), 36);
    }

    void typedFontSizeTakesEffectAndIsBroughtIntoRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("whileTyping");
        QTest::addColumn<int>("afterLeaving");
        // whileTyping is the view's font size while the field still has the focus, and
        // afterLeaving is the size once it has lost it. Out-of-range values take effect while
        // typing and are clamped on leaving: 1 becomes 2 and 199 becomes 36.
        QTest::newRow("in range") << "20" << 20 << 20;
        QTest::newRow("below") << "1" << 1 << 2;
        QTest::newRow("above") << "40" << 40 << 36;
        QTest::newRow("far above") << "199" << 199 << 36;
        // An empty field gives 2 both while typing and after leaving.
        QTest::newRow("empty") << "" << 2 << 2;
        // The letter is refused, so only "7" is typed.
        QTest::newRow("letters refused") << "a7" << 7 << 7;
    }
    void typedFontSizeTakesEffectAndIsBroughtIntoRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, whileTyping);
        QFETCH(int, afterLeaving);
        Window w;
        w.fontSize->setFocus();
        // Ctrl+A and Backspace empty the field, so the typed text replaces the starting value
        // instead of being added to it.
        QTest::keyClick(w.fontSize, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.fontSize, Qt::Key_Backspace);
        TypeText(w.fontSize, typed);
        QCOMPARE(w.view->font().pointSize(), whileTyping);
        QTest::keyClick(w.fontSize, Qt::Key_Tab); // the field loses focus
        QVERIFY(!w.fontSize->hasFocus());
        QCOMPARE(w.fontSize->text(), QString::number(afterLeaving));
        QCOMPARE(w.view->font().pointSize(), afterLeaving);
    }

    void copyPutsExactlyTheShownCharactersOnTheClipboard()
    {
        Window w;
        // An entry whose text has paragraph indents (spaces and a TAB).
        const auto& d = dreambook::BuiltinDictionary();
        const auto it = std::find_if(d.table.begin(), d.table.end(), [](const auto& e) {
            // Finds an entry whose text holds twelve spaces followed by a TAB, so the test shows
            // that indents survive the copy.
            return e.text.find("            \t") != e.text.npos;
        });
        QVERIFY(it != d.table.end());
        TypeText(w.filter, Q(it->keyword));
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Down);
        QCOMPARE(w.Selected(), Q(it->keyword));
        QGuiApplication::clipboard()->clear();
        w.view->setFocus();
        // With nothing selected, Ctrl+C leaves the cleared clipboard empty.
        QTest::keyClick(w.view, Qt::Key_C, Qt::ControlModifier); // nothing selected: nothing copied
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QTest::keyClick(w.view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.view, Qt::Key_C, Qt::ControlModifier);
        // The clipboard must hold the entry's text exactly, indents included.
        const QString expected = Q(it->text);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        QGuiApplication::clipboard()->clear();
        w.form->findChild<QAction*>("copyAction")->trigger(); // the context menu's item
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void exceptionsFollowThePolicy()
    {
        // Per these checks, WithFullStop adds a full stop unless the text already ends in '.' or
        // '!'; a text ending in '?' gets one, and an empty text stays empty.
        QCOMPARE(lunavel::WithFullStop("boom"), QStringLiteral("boom."));
        QCOMPARE(lunavel::WithFullStop("done."), QStringLiteral("done."));
        QCOMPARE(lunavel::WithFullStop("stop!"), QStringLiteral("stop!"));
        QCOMPARE(lunavel::WithFullStop("why?"), QStringLiteral("why?."));
        QCOMPARE(lunavel::WithFullStop(""), QString());

        Window w;
        // The lookup throws, and the cache is cleared so that the search has to call it instead of
        // using texts already built.
        w.form->search().SetLookup(
            [](std::uint32_t) -> std::string_view { throw std::runtime_error("no text"); });
        dreambook::InterpretationCache.clear();
        dreambook::CacheBuilt = false;
        auto* query = w.form->findChild<QLineEdit*>("searchEdit");
        TypeText(query, QStringLiteral("x"));
        auto* button = w.form->findChild<QPushButton*>("searchButton");
        QTest::mouseClick(button, Qt::LeftButton);
        // The exception becomes exactly one message box, with the full stop added.
        QCOMPARE(boxes_, QStringList{"no text."});
        // The program goes on: the filter still works, the abort stays silent.
        TypeText(w.filter, MasterList().front().left(1));
        QTest::keyClick(w.filter, Qt::Key_Backspace);
        QCOMPARE(Items(w.list), MasterList());
        query->clear();
        // An empty query ends in the silent abort, so the box count stays at 1.
        QTest::mouseClick(button, Qt::LeftButton); // empty query: silent abort
        QCOMPARE(boxes_.size(), 1);

        // An exception while the window is made is reported, and it is made.
        platform::SetDayOfMonthSource([]() -> int { throw std::runtime_error("no clock"); });
        Window broken;
        // The normal source is restored at once, so that windows made later are unaffected.
        platform::SetDayOfMonthSource([] { return 13; });
        QCOMPARE(boxes_.size(), 2);
        QCOMPARE(boxes_.back(), QStringLiteral("no clock."));
        QVERIFY(broken.form->isVisible());
        // The shared cache is reset, so no later test inherits the state this test left.
        dreambook::InterpretationCache.clear();
        dreambook::CacheBuilt = false;
    }

    void dayNoteByDate_data()
    {
        QTest::addColumn<int>("day");
        for (int day : {1, 11, 21, 31})
            QTest::newRow(qPrintable(QString::number(day))) << day;
    }
    void dayNoteByDate()
    {
        QFETCH(int, day);
        platform::SetDayOfMonthSource([day] { return day; });
        Window w;
        platform::SetDayOfMonthSource([] { return 13; });
        QCOMPARE(w.note->text(), Q(dreambook::DayNote(day)));
        QCOMPARE(w.form->statusPanelText(), Q(dreambook::Legend()));
        // The day-1 note must begin with a space.
        if (day == 1)
            QVERIFY(w.note->text().startsWith(' '));
        // Day 21 shows the same note as day 11.
        if (day == 21)
            QCOMPARE(w.note->text(), Q(dreambook::DayNote(11)));
        QVERIFY(!w.note->text().contains(QStringLiteral("Сны"))); // spelled with a Latin C
    }

    void aboutWindowIsModalAndClosesBackToTheWindow()
    {
        Window w;
        TypeText(w.filter, MasterList().front().left(2));
        const QStringList before = Items(w.list);
        QList<QUrl> opened;
        // The handler records each address instead of opening it and reports success.
        platform::SetUrlHandler([&](const QUrl& url) {
            opened << url;
            return true;
        });
        bool checked = false;
        // A zero-time timer runs inside the modal loop that the trigger starts, so these checks
        // see the about window while it is open and modal.
        QTimer::singleShot(0, this, [&] {
            QCOMPARE(QApplication::activeModalWidget(), w.about);
            QCOMPARE(w.about->windowTitle(), QStringLiteral("О программе."));
            QCOMPARE(w.about->findChild<QGroupBox*>("productBox")->title(),
                     QStringLiteral(LUNAVEL_ABOUT_BOX_TITLE));
            auto* link = w.about->findChild<QLabel*>("webLink");
            QTest::mouseClick(link, Qt::LeftButton);
            // Clicking the link must open exactly the address that the link shows.
            QCOMPARE(opened, QList<QUrl>{QUrl(link->text())});
            QVERIFY(w.about->isVisible()); // the link leaves the window open
            QTest::mouseClick(w.about->findChild<QPushButton*>("okButton"), Qt::LeftButton);
            checked = true;
        });
        w.form->findChild<QAction*>("aboutAction")->trigger();
        // checked is true only if the timer ran before trigger returned, which shows that trigger
        // waited for the window to close.
        QVERIFY(checked);
        QVERIFY(!w.about->isVisible());
        QCOMPARE(Items(w.list), before);

        // Its close box (Escape) closes it too.
        QTimer::singleShot(0, this, [&] { QTest::keyClick(w.about, Qt::Key_Escape); });
        w.about->showModal(w.form.get());
        QVERIFY(!w.about->isVisible());
        QVERIFY(w.form->isVisible());
        // The empty handler is restored so later tests do not record into this test's list.
        platform::SetUrlHandler({});
    }

    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://lunavel.example.org" << true;
        QTest::newRow("http") << "http://lunavel.example.org/about" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no scheme") << "lunavel.example.org" << false;
        QTest::newRow("program") << "/usr/bin/xterm" << false;
    }
    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        bool called = false;
        // The handler records that it was called and reports success.
        platform::SetUrlHandler([&](const QUrl&) { return called = true; });
        // Only the rows expected to open call the handler, and OpenWebAddress returns true for
        // exactly those.
        QCOMPARE(platform::OpenWebAddress(address), opened);
        QCOMPARE(called, opened);
        platform::SetUrlHandler({});
    }

    void exitMenuItemEndsTheEventLoopWithZero()
    {
        Window w;
        // Runs once exec has started: it opens the program menu by clicking its title in the bar,
        // then clicks the quit item.
        QTimer::singleShot(0, this, [&] {
            auto* bar = w.form->findChild<QMenuBar*>("mainMenu");
            auto* menu = w.form->findChild<QMenu*>("programMenu");
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
            QTRY_VERIFY(menu->isVisible());
            auto* exit = w.form->findChild<QAction*>("quitAction");
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exit).center());
        });
        // If quitting fails, this ends the loop with 1 after 5 seconds, so the comparison fails
        // instead of hanging.
        QTimer::singleShot(5000, this, [] { QCoreApplication::exit(1); }); // never hang
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!w.form->isVisible());
    }
};

LUNAVEL_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
