// A seeded monkey on the real main window. It drives MainWindow with real key and
// mouse events: Cyrillic and Latin typing and Backspace in both fields, clicks,
// keys and the wheel in the result list, Enter and «Поиск», and, inside a
// running search's yields, another search, typing into the filter, clicks and
// the window's close box; the font size, copying and the about window too.
// After every step it checks the window against a brute force over the
// dictionary: the list holds what the last action that wrote it must leave,
// the view shows the chosen keyword's text under its label, the cache holds
// one lowered text per position in order and is flagged built exactly when
// complete, no search is left running and no error box appeared.
//
// LUNAVEL_MONKEY_SEED and LUNAVEL_MONKEY_EVENTS choose the run
// (scripts/monkey.sh runs long ones); a failure names the seed, the step and
// the actions that led to it.
#include "brute_force.h"
#include "cache_view.h"
#include "gui_helpers.h"

#include "about_window.h"
#include "app/exception_policy.h"
#include "dreambook/cp1251.h"
#include "main_window.h"
#include "platform/local_time.h"
#include "platform/url_opener.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>

#include <deque>
#include <functional>
#include <random>

using namespace testing_gui;
using Positions = std::vector<std::uint32_t>;

namespace {

class Monkey {
public:
    explicit Monkey(std::uint64_t seed) : seed_(seed), random_(seed)
    {
        lowered_ = testing_cache::ExpectedTexts(dictionary_);
        for (const std::string_view k : dictionary_.masterList) {
            position_.insert(Q(k), master_.size());
            master_ << Q(k);
        }
        lunavel::SetMessageBoxHook([this](const QString&, const QString& text) { boxes_ << text; });
        platform::SetUrlHandler([](const QUrl&) { return true; });
        QApplication::setQuitOnLastWindowClosed(false); // the monkey opens the window again
        about_ = std::make_unique<AboutWindow>();
        NewWindow();
    }
    ~Monkey()
    {
        lunavel::SetMessageBoxHook({});
        platform::SetUrlHandler({});
    }

    // Runs steps until `events` input events have been sent or a check fails.
    void Run(int events)
    {
        while (events_ < events && failure_.isEmpty()) {
            ++steps_;
            // Between two actions of a user the window lays out and paints.
            QCoreApplication::processEvents();
            Step();
            if (failure_.isEmpty())
                Fail(Fault());
        }
    }

    QString Failure() const { return failure_; }
    QString Summary() const
    {
        return QStringLiteral("seed %1: %2 events in %3 steps (%4 searches, %5 with the user acting inside, "
                              "%6 windows closed during a search, %7 fresh starts)")
            .arg(seed_)
            .arg(events_)
            .arg(steps_)
            .arg(searches_)
            .arg(nested_)
            .arg(closes_)
            .arg(restarts_);
    }

private:
    // --- Random choices -----------------------------------------------------

    int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    bool Coin(int percent) { return Pick(100) < percent; }

    // A character for a field: often the next letter of a real keyword or a
    // piece of a real text, sometimes anything at all.
    QChar AnyChar()
    {
        static const QString pool =
            QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВЁЖЯabcxyzABCXYZ0129 ,-().\u263A");
        return pool[Pick(static_cast<int>(pool.size()))];
    }
    QString FilterKeys()
    {
        const QString text = filter_->text();
        const Positions matches = FilterOf(text);
        if (!text.isEmpty() && !matches.empty() && Coin(70)) {
            const QString& k =
                master_[matches[static_cast<std::size_t>(Pick(static_cast<int>(matches.size())))]];
            if (k.size() > text.size())
                return Coin(20) ? k.mid(text.size(), 1).toUpper() : k.mid(text.size(), 1);
        }
        if (text.isEmpty() && Coin(70))
            return master_[Pick(static_cast<int>(master_.size()))].left(1 + Pick(3));
        return QString(AnyChar());
    }
    QString QueryWord()
    {
        if (Coin(20))
            return QString(AnyChar());
        const auto position = static_cast<std::uint32_t>(Pick(static_cast<int>(master_.size())));
        const QString from = Coin(30) ? master_[position] : Q(dictionary_.TextAt(position));
        if (from.isEmpty())
            return QString(AnyChar());
        const QString word = from.mid(Pick(static_cast<int>(from.size())), 1 + Pick(6));
        return Coin(25) ? word.toUpper() : word;
    }

    // --- Input events ---------------------------------------------------------

    void Note(const QString& what)
    {
        log_.push_back(QStringLiteral("%1: %2").arg(steps_).arg(what));
        if (log_.size() > 40)
            log_.pop_front();
    }
    void Type(QWidget* w, const QString& text)
    {
        for (const QChar c : text) {
            const QChar upper = c.toUpper();
            Qt::Key key = Qt::Key_unknown;
            if ((upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
                key = static_cast<Qt::Key>(upper.unicode());
            QTest::sendKeyEvent(QTest::Click, w, key, QString(c),
                                c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
            ++events_;
        }
    }
    void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w, key, modifiers);
        ++events_;
    }
    void Click(QWidget* w, QPoint at = {})
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
        ++events_;
    }
    void Wheel(QWidget* w, int notches)
    {
        const QPointF at = QRectF(w->rect()).center();
        QWheelEvent wheel(at, w->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        ++events_;
    }
    QPoint Somewhere(const QWidget* w) { return {1 + Pick(w->width() - 2), 1 + Pick(w->height() - 2)}; }

    // --- What the window must show: brute force over the dictionary -------------

    Positions FilterOf(const QString& text) const
    {
        return brute_force::FilterMatches(dictionary_, ui::FromQString(text));
    }
    Positions SearchOf(const QString& query) const
    {
        return brute_force::SearchMatches(dictionary_, lowered_, ui::FromQString(query));
    }

    // The list as shown, as master-list positions (-1 for an unknown keyword).
    std::vector<long> Listed() const
    {
        const QAbstractItemModel* m = list_->model();
        std::vector<long> out(static_cast<std::size_t>(m->rowCount()));
        for (int r = 0; r < m->rowCount(); ++r)
            out[static_cast<std::size_t>(r)] = position_.value(m->index(r, 0).data().toString(), -1);
        return out;
    }
    static bool Same(const std::vector<long>& listed, const Positions& expected, bool prefixOnly = false)
    {
        if (listed.size() > expected.size() || (!prefixOnly && listed.size() != expected.size()))
            return false;
        return std::equal(listed.begin(), listed.end(), expected.begin(),
                          [](long a, std::uint32_t b) { return a == static_cast<long>(b); });
    }
    QString ShownText() const
    {
        QString raw = view_->document()->toRawText();
        raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return raw;
    }
    int SelectedRow() const
    {
        const auto rows = list_->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    QString CacheFault() const
    {
        return QString::fromStdString(
            testing_cache::CacheFault(dreambook::InterpretationCache, dreambook::CacheBuilt, lowered_));
    }

    // Empty when the window is as it must be after a step.
    QString Fault() const
    {
        if (!boxes_.isEmpty())
            return "an error box: " + boxes_.front();
        if (!form_->isVisible() || about_->isVisible())
            return QStringLiteral("the main window is hidden or the about window open");
        if (form_->search().Running())
            return QStringLiteral("a search still runs");
        if (!Same(Listed(), expected_))
            return QStringLiteral("the list holds %1 rows, not the %2 expected")
                .arg(Listed().size())
                .arg(expected_.size());
        if (SelectedRow() != selected_)
            return QStringLiteral("row %1 is selected, not %2").arg(SelectedRow()).arg(selected_);
        if (label_->text() != chosen_)
            return "the label shows " + label_->text() + " instead of " + chosen_;
        if (ShownText() != (chosen_.isEmpty() ? QString() : Interpretation(chosen_)))
            return "the view does not show the text of " + chosen_;
        if (const QString cache = CacheFault(); !cache.isEmpty())
            return "cache: " + cache;
        if (spin_->value() != fontSize_ || view_->font().pointSize() != fontSize_)
            return QStringLiteral("font size %1, view %2, expected %3")
                .arg(spin_->value())
                .arg(view_->font().pointSize())
                .arg(fontSize_);
        if (progressAtRest_ && progress_->value() != 0)
            return QStringLiteral("the progress bar stays at %1").arg(progress_->value());
        return {};
    }
    void Fail(const QString& fault)
    {
        if (fault.isEmpty() || !failure_.isEmpty())
            return;
        failure_ = QStringLiteral("seed %1, step %2, after %3 events: %4\nlast actions:\n  ")
                       .arg(seed_)
                       .arg(steps_)
                       .arg(events_)
                       .arg(fault) +
                   QStringList(log_.begin(), log_.end()).join(QStringLiteral("\n  "));
    }

    // --- Steps -----------------------------------------------------------------

    void Step()
    {
        const int r = Pick(100);
        if (r < 20)
            TypeIntoFilter();
        else if (r < 28)
            BackspaceIn(filter_);
        else if (r < 31)
            ClickIntoFilter();
        else if (r < 39)
            TypeIntoQuery();
        else if (r < 42)
            BackspaceIn(query_);
        else if (r < 51)
            Search();
        else if (r < 61)
            SearchWithTheUserActingInside();
        else if (r < 75)
            ClickInTheList();
        else if (r < 84)
            KeysInTheList();
        else if (r < 87)
            WheelInTheList();
        else if (r < 92)
            FontSize();
        else if (r < 94)
            CopyTheView();
        else if (r < 96)
            OpenAboutWindow();
        else if (r < 97 && Coin(30))
            FreshStart();
        else
            TypeIntoFilter();
    }

    // The list was rebuilt by the filter: it shows the filter's result and no selection.
    void FilterRan()
    {
        expected_ = FilterOf(filter_->text());
        selected_ = -1;
    }

    void TypeIntoFilter()
    {
        if (Coin(30))
            Key(filter_, Qt::Key_End);
        for (const QChar c : FilterKeys()) {
            Note("type " + QString(c) + " into the filter");
            Type(filter_, QString(c));
            FilterRan(); // every change runs the filter
            if (const QString f = Fault(); !f.isEmpty())
                return Fail(f);
        }
    }
    void BackspaceIn(QLineEdit* edit)
    {
        const QString before = edit->text();
        Note(QStringLiteral("Backspace in %1 \"%2\"").arg(edit->objectName(), before));
        Key(edit, Qt::Key_Backspace);
        if (edit == filter_ && edit->text() != before)
            FilterRan();
    }
    void ClickIntoFilter()
    {
        Note(QStringLiteral("click into the filter"));
        Click(filter_, Somewhere(filter_));
        FilterRan(); // the click runs the filter on the unchanged text
    }
    void TypeIntoQuery()
    {
        if (Coin(40)) {
            Note(QStringLiteral("clear the search field"));
            Key(query_, Qt::Key_A, Qt::ControlModifier);
            Key(query_, Qt::Key_Backspace);
        }
        Key(query_, Qt::Key_End);
        const QString word = QueryWord();
        Note("type " + word + " into the search field");
        Type(query_, word);
    }

    void StartSearch()
    {
        ++searches_;
        progressAtRest_ = true;
        if (Coin(50)) {
            Note("Enter in the search field \"" + query_->text() + "\"");
            Key(query_, Qt::Key_Return);
        } else {
            Note("«Поиск» for \"" + query_->text() + "\"");
            Click(button_);
        }
    }

    // Mid-search checks at each yield: the texts cached since the last yield
    // and what is listed so far.
    void CheckAtYield(const Positions* listing)
    {
        const QString cache = QString::fromStdString(testing_cache::CacheFault(
            dreambook::InterpretationCache, dreambook::CacheBuilt, lowered_, checkedAtYield_));
        checkedAtYield_ = testing_cache::CachedCount(dreambook::InterpretationCache);
        if (!cache.isEmpty())
            return Fail("during a search, cache: " + cache);
        if (!form_->search().Running())
            return Fail(QStringLiteral("yielding without a running search"));
        if (listing && !Same(Listed(), *listing, true))
            return Fail(QStringLiteral("during a search the list is not the start of the search's result"));
    }

    void Search()
    {
        if (Coin(50))
            TypeIntoQuery();
        const bool cached = dreambook::CacheBuilt;
        const Positions result = SearchOf(query_->text());
        EachPass yields([&](int) { CheckAtYield(&result); });
        selected_ = -1; // the search clears the list first
        StartSearch();
        expected_ = result;
        // The yields are as the search promises: every 100 positions of a
        // cached pass, every 200 of the first.
        const int every = static_cast<int>(cached ? dreambook::FullTextSearch::kCachedPassYield
                                                  : dreambook::FullTextSearch::kFirstPassYield);
        const int n = static_cast<int>(master_.size());
        if (!ui::FromQString(query_->text()).empty() && yields.Count() != (n + every - 1) / every)
            Fail(QStringLiteral("%1 yields in a search over %2 positions").arg(yields.Count()).arg(n));
    }

    // A search during whose yields the user asks for another search, types
    // into the filter, clicks in the list or closes the window.
    void SearchWithTheUserActingInside()
    {
        ++nested_;
        if (Coin(50))
            TypeIntoQuery();
        // What writes the list last: the running search (with its query) or the filter.
        bool searchWrites = true;
        QString passQuery = query_->text();
        bool closed = false;
        std::vector<long> atClose; // the list as the close found it
        long closedAt = 0;         // the position of the yield that saw the close
        // The running pass: its yields so far, and whether it scans the cache.
        long passYields = 0;
        bool passCached = dreambook::CacheBuilt;

        const int plan = Pick(4); // 0 another search, 1 the filter, 2 filter then search, 3 close
        const int first = Coin(70) ? Pick(3) : Pick(14);
        const int second = first + Pick(4);
        EachPass yields([&](int yield) {
            CheckAtYield(searchWrites ? &SearchOfCached(passQuery) : nullptr);
            if (!failure_.isEmpty() || closed)
                return;
            bool asked = false;
            const auto act = [&](int what) {
                switch (what) {
                case 0: // another search, maybe for something else
                    if (Coin(60))
                        TypeIntoQuery();
                    StartSearch();
                    asked = true;
                    break;
                case 1: { // the filter
                    const QString before = filter_->text();
                    if (Coin(30) && !before.isEmpty()) {
                        BackspaceIn(filter_);
                    } else {
                        const QString keys = FilterKeys();
                        Note("type " + keys + " into the filter during a search");
                        Type(filter_, keys);
                    }
                    if (filter_->text() != before) {
                        searchWrites = false;
                        FilterRan();
                    }
                    break;
                }
                case 2: // a click in the list as it grows
                    ClickInTheList();
                    break;
                case 3: // the close box
                    Note(QStringLiteral("close the window during a search"));
                    atClose = Listed();
                    closedAt = passYields *
                               static_cast<long>(passCached ? dreambook::FullTextSearch::kCachedPassYield
                                                            : dreambook::FullTextSearch::kFirstPassYield);
                    closed = true;
                    ++closes_;
                    {
                        QCloseEvent close;
                        QApplication::sendEvent(form_->windowHandle(), &close);
                    }
                    ++events_;
                    break;
                }
            };
            if (Coin(15))
                act(2);
            if (yield == first)
                act(plan == 0 ? 0 : plan == 3 ? (Coin(30) ? 1 : 3) : 1);
            if (yield == second && plan == 2)
                act(0);
            if (yield == first && plan == 3 && !closed)
                act(3);
            ++passYields;
            if (asked && !closed) { // the newest search runs next, reading the field as it is now
                searchWrites = true;
                passQuery = query_->text();
                passYields = 0;
                passCached = dreambook::CacheBuilt;
                selected_ = -1;
            }
        });
        selected_ = -1; // the search clears the list first
        StartSearch();
        if (!failure_.isEmpty())
            return;
        if (searchWrites) {
            expected_ = SearchOf(passQuery);
            if (closed) {
                // The matches before the close's yield, and nothing after it;
                // what was shown at the close is the start of them.
                expected_.erase(std::lower_bound(expected_.begin(), expected_.end(),
                                                 static_cast<std::uint32_t>(closedAt)),
                                expected_.end());
                if (!Same(atClose, expected_, true))
                    return Fail(
                        QStringLiteral("listed before the close: not the start of the search's result"));
            }
        }
        if (closed) {
            if (form_->isVisible())
                return Fail(QStringLiteral("the close box did not close the window"));
            progressAtRest_ = false; // the cut search's last position stays on the hidden bar
            Note(QStringLiteral("open the window again"));
            form_->show();
        }
    }
    const Positions& SearchOfCached(const QString& query)
    {
        if (query != cachedQuery_ || !haveCachedResult_) {
            cachedQuery_ = query;
            cachedResult_ = SearchOf(query);
            haveCachedResult_ = true;
        }
        return cachedResult_;
    }

    void ClickInTheList()
    {
        QWidget* viewport = list_->viewport();
        const QPoint at = Somewhere(viewport);
        const QModelIndex index = list_->indexAt(at);
        Note(QStringLiteral("click in the list at row %1").arg(index.isValid() ? index.row() : -1));
        Click(viewport, at);
        selected_ = index.row(); // a click past the last row clears the selection; the view keeps its text
        if (index.isValid())
            chosen_ = index.data().toString();
    }
    void KeysInTheList()
    {
        static constexpr Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up,       Qt::Key_Up,
                                           Qt::Key_Home, Qt::Key_End,  Qt::Key_PageDown, Qt::Key_PageUp};
        const Qt::Key key = keys[Pick(static_cast<int>(std::size(keys)))];
        Note(QStringLiteral("key %1 in the list").arg(QKeySequence(key).toString()));
        const int rows = list_->model()->rowCount();
        const int before = selected_;
        Key(list_, key);
        if (rows == 0)
            return;
        if (key == Qt::Key_Down) { // with nothing chosen, the first arrow key chooses the first row
            selected_ = before < 0 ? 0 : std::min(before + 1, rows - 1);
        } else if (key == Qt::Key_Up) {
            selected_ = before < 0 ? 0 : std::max(before - 1, 0);
        } else {
            // Where the other keys go depends on the list's current row and
            // height, which are the toolkit's: the view must show what they chose.
            selected_ = SelectedRow();
        }
        if (selected_ != before && selected_ >= 0)
            chosen_ = master_[expected_[static_cast<std::size_t>(selected_)]];
    }
    void WheelInTheList()
    {
        const int notches = Pick(2) ? 1 + Pick(20) : -1 - Pick(20);
        Note(QStringLiteral("wheel %1 in the list").arg(notches));
        Wheel(list_->viewport(), notches);
    }

    void FontSize()
    {
        const int r = Pick(5);
        if (r == 4) {
            const int notches = Pick(2) ? 1 : -1;
            Note(QStringLiteral("wheel %1 on the font size").arg(notches));
            Wheel(spin_, notches);
            fontSize_ = std::clamp(fontSize_ + notches, 2, 36);
            return;
        }
        static constexpr Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
        static constexpr int steps[] = {1, -1, 10, -10};
        Note(QStringLiteral("key %1 on the font size").arg(QKeySequence(keys[r]).toString()));
        Key(spin_, keys[r]);
        fontSize_ = std::clamp(fontSize_ + steps[r], 2, 36);
    }

    void CopyTheView()
    {
        Note(QStringLiteral("select all and copy in the view"));
        QGuiApplication::clipboard()->clear();
        Key(view_, Qt::Key_A, Qt::ControlModifier);
        Key(view_, Qt::Key_C, Qt::ControlModifier);
        const QString text = chosen_.isEmpty() ? QString() : Interpretation(chosen_);
        if (QGuiApplication::clipboard()->text() != text)
            Fail(QStringLiteral("the clipboard does not hold the view's text"));
    }

    void OpenAboutWindow()
    {
        auto* menu = form_->findChild<QMenu*>("programMenu");
        Note(QStringLiteral("open the about window from the menu"));
        Click(menuBar_, menuBar_->actionGeometry(menu->menuAction()).center());
        if (!QTest::qWaitFor([&] { return menu->isVisible(); }))
            return Fail(QStringLiteral("the menu did not open"));
        const int how = Pick(3);
        bool shown = false;
        QTimer::singleShot(0, about_.get(), [&] {
            shown = QApplication::activeModalWidget() == about_.get();
            if (how == 0) {
                Click(about_->findChild<QPushButton*>("okButton"));
            } else if (how == 1) {
                Key(about_.get(), Qt::Key_Escape);
            } else {
                QCloseEvent close;
                QApplication::sendEvent(about_->windowHandle(), &close);
                ++events_;
            }
        });
        Click(menu, menu->actionGeometry(form_->findChild<QAction*>("aboutAction")).center());
        if (!shown)
            Fail(QStringLiteral("the about window was not shown modally"));
    }

    // A new run of the program: a new window and an empty cache.
    void FreshStart()
    {
        Note(QStringLiteral("close the window and start afresh"));
        QCloseEvent close;
        QApplication::sendEvent(form_->windowHandle(), &close);
        ++events_;
        NewWindow();
        ++restarts_;
    }
    void NewWindow()
    {
        form_.reset();
        testing_cache::ResetCache(dreambook::InterpretationCache, dreambook::CacheBuilt);
        checkedAtYield_ = 0;
        form_ = std::make_unique<MainWindow>();
        form_->setAboutWindow(about_.get());
        filter_ = form_->findChild<QLineEdit*>("filterEdit");
        query_ = form_->findChild<QLineEdit*>("searchEdit");
        button_ = form_->findChild<QPushButton*>("searchButton");
        list_ = form_->findChild<QListView*>("resultList");
        view_ = form_->findChild<QPlainTextEdit*>("interpretationView");
        label_ = form_->findChild<QLabel*>("keywordLabel");
        spin_ = form_->findChild<QSpinBox*>("fontSizeSpin");
        progress_ = form_->findChild<QProgressBar*>("searchProgress");
        menuBar_ = form_->findChild<QMenuBar*>("mainMenu");
        form_->show();
        if (!QTest::qWaitForWindowExposed(form_.get()))
            Fail(QStringLiteral("the window was not shown"));
        expected_ = FilterOf(QString());
        selected_ = -1;
        chosen_.clear();
        fontSize_ = 14;
        progressAtRest_ = true;
    }

    const std::uint64_t seed_;
    std::mt19937_64 random_;
    const dreambook::Dictionary& dictionary_ = dreambook::BuiltinDictionary();
    std::vector<std::string> lowered_;
    QStringList master_;
    QHash<QString, long> position_; // in master_

    std::unique_ptr<MainWindow> form_;
    std::unique_ptr<AboutWindow> about_;
    QLineEdit* filter_ = nullptr;
    QLineEdit* query_ = nullptr;
    QPushButton* button_ = nullptr;
    QListView* list_ = nullptr;
    QPlainTextEdit* view_ = nullptr;
    QLabel* label_ = nullptr;
    QSpinBox* spin_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QMenuBar* menuBar_ = nullptr;

    // What the window must show.
    Positions expected_;
    int selected_ = -1;
    QString chosen_;
    int fontSize_ = 14;
    bool progressAtRest_ = true;

    std::size_t checkedAtYield_ = 0;
    QString cachedQuery_;
    Positions cachedResult_;
    bool haveCachedResult_ = false;

    QStringList boxes_;
    std::deque<QString> log_;
    QString failure_;
    int events_ = 0;
    int steps_ = 0;
    int searches_ = 0;
    int nested_ = 0;
    int closes_ = 0;
    int restarts_ = 0;
};

// The offscreen platform says for every menu that pops up that it cannot
// raise it or grab the keyboard: nothing the monkey needs to hear.
QtMessageHandler testHandler = nullptr;
void QuietAboutPopups(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    testHandler(type, context, message);
}

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback)
{
    bool ok = false;
    const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::SetDayOfMonthSource([] { return 7; });
        testHandler = qInstallMessageHandler(QuietAboutPopups);
    }
    void cleanupTestCase() { qInstallMessageHandler(testHandler); }

    void monkey()
    {
        const std::uint64_t seed = FromEnvironment("LUNAVEL_MONKEY_SEED", 16);
        const auto events = static_cast<int>(FromEnvironment("LUNAVEL_MONKEY_EVENTS", 4000));
        Monkey monkey(seed);
        monkey.Run(events);
        if (!monkey.Failure().isEmpty()) {
            qWarning().noquote() << "monkey failed:"
                                 << monkey.Failure(); // the whole story; QFAIL cuts it short
            QFAIL("the window went wrong; the seed, step and last actions are above");
        }
        qInfo().noquote() << "monkey:" << monkey.Summary();
    }
};

LUNAVEL_GUI_TEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
