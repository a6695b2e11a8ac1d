// The full-text search through the real window: Enter and the button, case,
// the cache, what happens when the user acts while a search yields, and the
// places it matched marked in the view. Events posted before a search starts
// are delivered in its first yield.
#include "brute_force.h"
#include "cache_view.h"
#include "gui_helpers.h"
#include "skin_look.h"

#include "app/exception_policy.h"
#include "dreambook/cp1251.h"
#include "dreambook/search.h"
#include "main_window.h"
#include "platform/local_time.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

using namespace testing_gui;

namespace {

// Every keyword whose lower-cased text or whose keyword holds the query.
QStringList Expected(const QString& query)
{
    const auto& d = dreambook::BuiltinDictionary();
    static const auto lowered = testing_cache::ExpectedTexts(d);
    QStringList out;
    for (const std::uint32_t i : brute_force::SearchMatches(d, lowered, ui::FromQString(query)))
        out << Q(d.masterList[i]);
    return out;
}

// The cache holds one lower-cased text per position, in order, and is built
// exactly when it is complete.
bool CacheConsistent()
{
    static const auto lowered = testing_cache::ExpectedTexts(dreambook::BuiltinDictionary());
    return testing_cache::CacheFault(dreambook::InterpretationCache, dreambook::CacheBuilt, lowered).empty();
}

// The places marked in the view, as "from+length".
QStringList Marks(const QPlainTextEdit* view)
{
    QStringList out;
    for (const QTextEdit::ExtraSelection& mark : view->extraSelections())
        out << QStringLiteral("%1+%2")
                   .arg(mark.cursor.selectionStart())
                   .arg(mark.cursor.selectionEnd() - mark.cursor.selectionStart());
    return out;
}

// Where the query is in a shown text, found one offset at a time.
QStringList Places(const QString& shown, const QString& query)
{
    QStringList out;
    const std::string lowered = dreambook::cp1251::Lower(ui::FromQString(query));
    for (const dreambook::TextSpan& run : brute_force::MarkedRuns(ui::FromQString(shown), lowered))
        out << QStringLiteral("%1+%2").arg(run.from).arg(run.length);
    return out;
}

struct Window {
    std::unique_ptr<MainWindow> form = std::make_unique<MainWindow>();
    QLineEdit* filter = form->findChild<QLineEdit*>("filterEdit");
    QLineEdit* query = form->findChild<QLineEdit*>("searchEdit");
    QPushButton* button = form->findChild<QPushButton*>("searchButton");
    QListView* list = form->findChild<QListView*>("resultList");
    QProgressBar* progress = form->findChild<QProgressBar*>("searchProgress");
    QPlainTextEdit* view = form->findChild<QPlainTextEdit*>("interpretationView");
    int lookups = 0;

    Window()
    {
        dreambook::InterpretationCache.clear();
        dreambook::CacheBuilt = false;
        const auto& d = dreambook::BuiltinDictionary();
        form->search().SetLookup([this, &d](std::uint32_t position) {
            ++lookups;
            return d.TextAt(position);
        });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void Enter(const QString& text)
    {
        query->clear();
        query->setFocus();
        TypeText(query, text);
        QTest::keyClick(query, Qt::Key_Return);
    }
};

// A word that is in many interpretations.
QString CommonWord()
{
    return QStringLiteral("сон");
}

} // namespace

class TestSearchWindow : public QObject {
    Q_OBJECT
    QStringList boxes_;

private slots:
    void initTestCase()
    {
        lunavel::SetMessageBoxHook([this](const QString&, const QString& text) { boxes_ << text; });
        platform::SetDayOfMonthSource([] { return 5; });
    }
    void init() { boxes_.clear(); }
    void cleanup() { QVERIFY(boxes_.isEmpty()); }

    void enterFindsTheSameWhateverTheCase_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("small") << QStringLiteral("деньги") << QStringLiteral("деньги");
        QTest::newRow("capitals") << QStringLiteral("ДЕНЬГИ") << QStringLiteral("деньги");
        QTest::newRow("capital first") << QStringLiteral("Деньги") << QStringLiteral("деньги");
        // The texts are written with «е» throughout: a typed «ё» is read as «е».
        QTest::newRow("yo") << QStringLiteral("ёлка") << QStringLiteral("елка");
        QTest::newRow("capital yo") << QStringLiteral("ЁЛКА") << QStringLiteral("елка");
        QTest::newRow("yo inside") << QStringLiteral("зелёный") << QStringLiteral("зеленый");
    }
    void enterFindsTheSameWhateverTheCase()
    {
        QFETCH(QString, query);
        QFETCH(QString, sameAs);
        Window w;
        w.Enter(query);
        const QStringList expected = Expected(sameAs);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(Items(w.list), expected);
        QCOMPARE(w.query->text(), query); // the Enter went on to the edit harmlessly
        QCOMPARE(w.progress->value(), 0);
        QVERIFY(dreambook::CacheBuilt && CacheConsistent());
    }

    void secondSearchUsesTheCacheOnly()
    {
        Window w;
        w.Enter(CommonWord());
        const int first = w.lookups;
        QCOMPARE(first, static_cast<int>(dreambook::BuiltinDictionary().masterList.size()));
        const QStringList results = Items(w.list);
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(Items(w.list), results);
        QCOMPARE(w.lookups, first);
    }

    void keywordOnlyAndNoMatch()
    {
        Window w;
        // A keyword with a space: its second word need not be in any text.
        const auto& list = dreambook::BuiltinDictionary().masterList;
        const auto it =
            std::find_if(list.begin(), list.end(), [](std::string_view k) { return k.find(' ') != k.npos; });
        QVERIFY(it != list.end());
        const QString word = Q(*it).section(' ', 1, 1);
        w.Enter(word);
        QVERIFY(Items(w.list).contains(Q(*it)));
        QCOMPARE(Items(w.list), Expected(word));

        w.Enter(QStringLiteral("zzqqxx"));
        QVERIFY(Items(w.list).isEmpty());
        QCOMPARE(w.progress->value(), 0);
        w.Enter(QStringLiteral("\u263A")); // no Windows-1251 byte: never a "?"
        QVERIFY(Items(w.list).isEmpty());
    }

    void filterAfterSearchReplacesTheResults()
    {
        Window w;
        w.Enter(CommonWord());
        QVERIFY(!Items(w.list).isEmpty());
        const QString first = MasterList().front();
        TypeText(w.filter, first.left(2));
        QCOMPARE(Items(w.list), StartingWith(first.left(2)));
    }

    void secondClickDuringASearchRunsTheNewestOnce()
    {
        Window w;
        w.query->setText(QStringLiteral("вода"));
        // In the first yield the user types one more letter and clicks again.
        PostText(w.query, QStringLiteral("х"));
        PostClick(w.button);
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(w.query->text(), QStringLiteral("водах"));
        QCOMPARE(Items(w.list), Expected(w.query->text()));
        QVERIFY(dreambook::CacheBuilt && CacheConsistent());
        QCOMPARE(w.lookups, static_cast<int>(dreambook::BuiltinDictionary().masterList.size()));
    }

    void filterDuringASearchKeepsTheFiltersList()
    {
        Window w;
        const QString prefix = MasterList().back().left(1);
        w.query->setText(CommonWord());
        PostText(w.filter, prefix);
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(Items(w.list), StartingWith(prefix));
        QVERIFY(dreambook::CacheBuilt && CacheConsistent()); // the cache went on filling
    }

    void closingDuringASearchListsNothingMore()
    {
        Window w;
        w.query->setText(CommonWord());
        QMetaObject::invokeMethod(w.form.get(), &QWidget::close, Qt::QueuedConnection);
        QTest::mouseClick(w.button, Qt::LeftButton);
        QVERIFY(!w.form->isVisible());
        QVERIFY(Items(w.list).isEmpty()); // the first yield comes before the first test
        QVERIFY(!dreambook::CacheBuilt);
        QVERIFY(CacheConsistent());
    }

    // An entry opened from the results shows every place the search matched,
    // whatever the case of the query or of the text, and opens at its top.
    void marksSitWhereTheSearchMatched_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("entries");        // how many results to open, from the first
        QTest::addColumn<bool>("capitalMarked"); // among them, a place in capitals (or not looked for)
        QTest::newRow("small letters, texts with capitals") << QStringLiteral("деньги") << 1000 << true;
        QTest::newRow("capitals typed") << QStringLiteral("ДЕНЬГИ") << 1000 << true;
        QTest::newRow("a common word") << CommonWord() << 40 << true;
        QTest::newRow("two words") << QStringLiteral("во сне") << 40 << false;
    }
    void marksSitWhereTheSearchMatched()
    {
        QFETCH(QString, query);
        QFETCH(int, entries);
        QFETCH(bool, capitalMarked);
        Window w;
        w.Enter(query);
        const int rows = std::min(entries, w.list->model()->rowCount());
        QVERIFY(rows > 0);
        w.list->setFocus();
        bool capitalSeen = false;
        for (int row = 0; row < rows; ++row) {
            QTest::keyClick(w.list, Qt::Key_Down);
            QCOMPARE(w.list->currentIndex().row(), row);
            const QString shown = w.view->toPlainText();
            QCOMPARE(shown, Interpretation(w.list->currentIndex().data().toString()));
            QCOMPARE(Marks(w.view), Places(shown, query));
            for (const QTextEdit::ExtraSelection& mark : w.view->extraSelections()) {
                const QString under = mark.cursor.selectedText();
                capitalSeen = capitalSeen || under != under.toLower();
                QCOMPARE(mark.format.background().color(), QColor::fromRgba(skin::Current().mark));
            }
            QCOMPARE(w.view->verticalScrollBar()->value(), 0);
            QCOMPARE(w.view->textCursor().position(), 0);
        }
        QVERIFY(capitalSeen || !capitalMarked);
    }

    // The marks are painted over the text, not part of it; they go when the
    // filter rebuilds the list or another search starts.
    void marksAreNotCopiedAndGoWithTheirList()
    {
        Window w;
        w.Enter(QStringLiteral("деньги"));
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Down);
        QVERIFY(!Marks(w.view).isEmpty());
        // The marks show on screen: the view paints the mark's colour.
        const QImage painted = w.view->viewport()->grab().toImage();
        const QRect first = w.view->cursorRect(w.view->extraSelections().front().cursor);
        QVERIFY(first.isValid());
        int markPixels = 0;
        for (int x = 0; x < painted.width(); ++x)
            markPixels += (painted.pixel(x, first.center().y()) | 0xff000000) == skin::Current().mark;
        QVERIFY(markPixels > 0);

        QGuiApplication::clipboard()->clear();
        w.view->setFocus();
        QTest::keyClick(w.view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), w.view->toPlainText());
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->hasHtml(), false);

        w.Enter(QStringLiteral("zzqqxx")); // another search: nothing found, nothing marked
        QVERIFY(Marks(w.view).isEmpty());

        w.Enter(QStringLiteral("деньги"));
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Down);
        QVERIFY(!Marks(w.view).isEmpty());
        w.filter->setFocus();
        TypeText(w.filter, w.list->currentIndex().data().toString().left(1));
        QVERIFY(Marks(w.view).isEmpty());
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_Down); // the filter's list: nothing to mark
        QVERIFY(!w.view->toPlainText().isEmpty());
        QVERIFY(Marks(w.view).isEmpty());
    }

private:
    static QStringList StartingWith(const QString& prefix)
    {
        QStringList out;
        for (const QString& k : MasterList())
            if (k.startsWith(prefix))
                out << k;
        return out;
    }
};

LUNAVEL_GUI_TEST_MAIN(TestSearchWindow)
#include "tst_search_window.moc"
