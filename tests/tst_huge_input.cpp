// A megabyte pasted into the filter field and into the search field. The
// window stays responsive: a heartbeat event, delivered once per pass of the
// event loop (and so once per yield of a search), measures the main thread's
// CPU time between two passes, and no pass takes more than a frame (with room
// for the sanitizers). It finds exactly what the whole paste would find, which
// is nothing, although each paste begins with something that a shorter cut
// would find. And it loses nothing: the keys pressed after the paste arrive,
// the field keeps as much of the paste as can ever match, the keyword on view
// stays and the cache stays whole.
#include "brute_force.h"
#include "cache_view.h"
#include "gui_helpers.h"

#include "app/exception_policy.h"
#include "dreambook/cp1251.h"
#include "main_window.h"
#include "platform/local_time.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <ctime>

using namespace testing_gui;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 8; // AddressSanitizer and UndefinedBehaviorSanitizer
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kSlowdown = 8;
#else
constexpr double kSlowdown = 1;
#endif
#else
constexpr double kSlowdown = 1;
#endif
// Two frames at 60 Hz: a frame, and as much again for a busy machine.
constexpr double kBudgetMs = 2 * 1000.0 / 60 * kSlowdown;

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The longest stretch of the main thread's CPU time between two passes of the
// event loop: the longest the window was deaf.
class Heartbeat {
public:
    double LongestMs() const { return longest_; }
    int Beats() const { return beats_.Count(); }

private:
    double last_ = ThreadCpuMs();
    double longest_ = 0;
    EachPass beats_{[this](int) {
        const double now = ThreadCpuMs();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }};
};

void PostKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

// Runs the event loop until every event posted so far has been handled.
void Drain()
{
    bool done = false;
    QMetaObject::invokeMethod(
        qApp, [&] { done = true; }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(done, 120000);
    QCoreApplication::processEvents(); // and the paint that follows
}

// About a megabyte: `start`, then Cyrillic words no keyword or text holds.
QString Megabyte(const QString& start)
{
    QString text = start;
    text.reserve(1 << 20);
    while (text.size() < (1 << 20))
        text += QStringLiteral("щъыщ ьъщы ");
    return text;
}

const std::vector<std::string>& Lowered()
{
    static const auto lowered = testing_cache::ExpectedTexts(dreambook::BuiltinDictionary());
    return lowered;
}
std::vector<std::uint32_t> FilterFinds(const QString& text)
{
    return brute_force::FilterMatches(dreambook::BuiltinDictionary(), ui::FromQString(text));
}
std::vector<std::uint32_t> SearchFinds(const QString& query)
{
    return brute_force::SearchMatches(dreambook::BuiltinDictionary(), Lowered(), ui::FromQString(query));
}

} // namespace

class TestHugeInput : public QObject {
    Q_OBJECT
    QStringList boxes_;
    std::unique_ptr<MainWindow> form_;
    QLineEdit* filter_ = nullptr;
    QLineEdit* query_ = nullptr;
    QListView* list_ = nullptr;
    QString chosen_;

private slots:
    void initTestCase()
    {
        lunavel::SetMessageBoxHook([this](const QString&, const QString& text) { boxes_ << text; });
        platform::SetDayOfMonthSource([] { return 3; });
        testing_cache::ResetCache(dreambook::InterpretationCache, dreambook::CacheBuilt);
        form_ = std::make_unique<MainWindow>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        filter_ = form_->findChild<QLineEdit*>("filterEdit");
        query_ = form_->findChild<QLineEdit*>("searchEdit");
        list_ = form_->findChild<QListView*>("resultList");
        // A keyword on view, to be kept through all that follows.
        list_->setFocus();
        QTest::keyClick(list_, Qt::Key_Down);
        chosen_ = form_->findChild<QLabel*>("keywordLabel")->text();
        QVERIFY(!chosen_.isEmpty());
    }
    void cleanup()
    {
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(form_->findChild<QLabel*>("keywordLabel")->text(), chosen_);
        QCOMPARE(form_->findChild<QPlainTextEdit*>("interpretationView")->toPlainText(),
                 Interpretation(chosen_));
        const std::string fault =
            testing_cache::CacheFault(dreambook::InterpretationCache, dreambook::CacheBuilt, Lowered());
        QVERIFY2(fault.empty(), fault.c_str());
    }
    void cleanupTestCase() { form_.reset(); }

    // The search comes first, so that it is the first pass that looks every text up.
    void pasteIntoTheSearchField()
    {
        // The longest text: cut shorter than it, the paste would find its keyword.
        const auto& d = dreambook::BuiltinDictionary();
        std::uint32_t longest = 0;
        for (std::uint32_t i = 0; i < d.masterList.size(); ++i)
            if (d.TextAt(i).size() > d.TextAt(longest).size())
                longest = i;
        const QString paste = Megabyte(Q(d.TextAt(longest)));
        QVERIFY(!SearchFinds(paste.left(static_cast<qsizetype>(d.TextAt(longest).size()))).empty());

        QGuiApplication::clipboard()->setText(paste);
        QTest::mouseClick(query_, Qt::LeftButton);
        Heartbeat heartbeat;
        PostKey(query_, Qt::Key_V, Qt::ControlModifier);
        PostKey(query_, Qt::Key_Return);
        Drain();
        qInfo("longest pass of the event loop: %.1f ms of CPU in %d passes (budget %.1f ms)",
              heartbeat.LongestMs(), heartbeat.Beats(), kBudgetMs);
        QVERIFY2(heartbeat.LongestMs() <= kBudgetMs, "the window stopped listening for longer than a frame");

        const QString kept = query_->text();
        QVERIFY(kept.size() > static_cast<qsizetype>(d.TextAt(longest).size()));
        QCOMPARE(kept, paste.left(kept.size()));
        QVERIFY(SearchFinds(paste).empty());
        QVERIFY(Items(list_).isEmpty());
        QVERIFY(dreambook::CacheBuilt);
        QCOMPARE(form_->findChild<QProgressBar*>("searchProgress")->value(), 0);
    }

    void pasteIntoTheFilterField()
    {
        // A keyword: cut shorter than it, the paste would list it.
        const QString keyword = MasterList().back();
        const QString paste = Megabyte(keyword);
        QVERIFY(!FilterFinds(keyword).empty());

        QGuiApplication::clipboard()->setText(paste);
        QTest::mouseClick(filter_, Qt::LeftButton);
        Heartbeat heartbeat;
        PostKey(filter_, Qt::Key_V, Qt::ControlModifier);
        PostKey(filter_, Qt::Key_End);
        PostKey(filter_, Qt::Key_Backspace); // the keys after the paste arrive too
        Drain();
        qInfo("longest pass of the event loop: %.1f ms of CPU in %d passes (budget %.1f ms)",
              heartbeat.LongestMs(), heartbeat.Beats(), kBudgetMs);
        QVERIFY2(heartbeat.LongestMs() <= kBudgetMs, "the window stopped listening for longer than a frame");

        const QString kept = filter_->text();
        QVERIFY(kept.size() > keyword.size());
        QCOMPARE(kept, paste.left(kept.size()));
        QCOMPARE(query_->maxLength(), kept.size() + 1); // one Backspace after a full field
        QVERIFY(FilterFinds(paste).empty());
        QVERIFY(Items(list_).isEmpty());
        QCOMPARE(form_->findChild<QLineEdit*>("loweredFilterEdit")->text(),
                 Q(brute_force::Typed(ui::FromQString(kept))));

        // Emptied again, the filter lists everything.
        filter_->selectAll();
        Heartbeat again;
        PostKey(filter_, Qt::Key_Backspace);
        Drain();
        QVERIFY2(again.LongestMs() <= kBudgetMs, "the window stopped listening for longer than a frame");
        QCOMPARE(Items(list_), MasterList());
    }
};

LUNAVEL_GUI_TEST_MAIN(TestHugeInput)
#include "tst_huge_input.moc"
