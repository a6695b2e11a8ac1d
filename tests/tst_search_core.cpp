// The full-text search on a fixture dictionary, driven through a scripted
// window whose yields can do what a user might do meanwhile: ask for another
// search, rebuild the list with the filter, or close the window.
#include "dreambook/abort.h"
#include "dreambook/cp1251.h"
#include "dreambook/search.h"

#include <QTest>

#include <functional>
#include <map>

using namespace dreambook;

namespace {

// 450 entries, so a first pass yields at 0, 200 and 400 and a cached one at
// every hundred. Texts are Windows-1251; "word<i>" is in entry i's text only.
std::vector<std::pair<std::string, std::string>> FixtureEntries()
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 450; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "\xEA%03d", i); // к000..к449
        entries.push_back({key, "Text WORD" + std::to_string(i) + " \xC4\xC5\xCD\xDC\xC3\xC8\n"}); // ДЕНЬГИ
    }
    entries.push_back({"\xEF\xEE\xF2\xEE\xEF\xE8\xF2\xFC", ""}); // потопить, no text
    entries.push_back(
        {"\xE0\xE1\xE0\xE6\xF3\xF0 \xE1\xF3\xEC\xE0\xE6\xED\xFB\xE9", "lamp\n"}); // абажур бумажный
    return entries;
}

class ScriptedWindow final : public SearchWindow {
public:
    std::string query;
    std::vector<std::uint32_t> results;
    std::vector<int> progress;
    int yields = 0;
    std::function<void(int)> onYield; // called with the yield's number

    std::string SearchText() const override { return query; }
    void SetProgress(int p) override { progress.push_back(p); }
    void ClearResults() override { results.clear(); }
    void AddResult(std::uint32_t position) override { results.push_back(position); }
    void ProcessMessages() override
    {
        if (onYield)
            onYield(yields);
        ++yields;
    }
};

struct Fixture {
    DictionaryBuilder dictionary{FixtureEntries()};
    LoweredTexts cache;
    bool built = false;
    FullTextSearch search{dictionary.dictionary(), cache, built};
    int lookups = 0;

    Fixture()
    {
        search.SetLookup([this](std::uint32_t position) {
            ++lookups;
            return dictionary.dictionary().TextAt(position);
        });
    }
    std::uint32_t Position(const std::string& keyword) const
    {
        const auto& list = dictionary.dictionary().masterList;
        return static_cast<std::uint32_t>(std::find(list.begin(), list.end(), keyword) - list.begin());
    }
    // The cache holds one lower-cased text per position, in order.
    bool CacheConsistent() const
    {
        const Dictionary& d = dictionary.dictionary();
        if (cache.size() > d.masterList.size())
            return false;
        for (std::size_t i = 0; i < cache.size(); ++i)
            if (cache[i] != cp1251::Lower(d.TextAt(static_cast<std::uint32_t>(i))))
                return false;
        return built == (cache.size() == d.masterList.size());
    }
};

bool RunSearch(FullTextSearch& search, ScriptedWindow& w)
{
    try {
        search.Run(w);
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

} // namespace

class TestSearchCore : public QObject {
    Q_OBJECT
private slots:
    void findsTextsAndKeywordsInMasterOrder_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<int>("count");
        QTest::newRow("lower case in every text") << QByteArray("\xE4\xE5\xED\xFC\xE3\xE8") << 450;
        QTest::newRow("capitals") << QByteArray("\xC4\xC5\xCD\xDC\xC3\xC8") << 450;
        QTest::newRow("capital first letter") << QByteArray("\xC4\xE5\xED\xFC\xE3\xE8") << 450;
        QTest::newRow("one text") << QByteArray("word17 ") << 1;
        QTest::newRow("prefix of many") << QByteArray("word17") << 11; // 17, 170..179
        QTest::newRow("only in a keyword") << QByteArray("\xE1\xF3\xEC\xE0\xE6\xED\xFB\xE9") << 1;
        QTest::newRow("keyword with an empty text") << QByteArray("\xEF\xEE\xF2\xEE\xEF\xE8\xF2\xFC") << 1;
        // The texts have no «ё»: typed, it is read as «е».
        QTest::newRow("yo typed for ye") << QByteArray("\xE4\xB8\xED\xFC\xE3\xE8") << 450;
        QTest::newRow("capital yo typed for ye") << QByteArray("\xC4\xA8\xCD\xDC\xC3\xC8") << 450;
        QTest::newRow("no match") << QByteArray("zebra") << 0;
        QTest::newRow("not in Windows-1251") << QByteArray(1, cp1251::kNoCharacter) << 0;
        QTest::newRow("question mark matches none") << QByteArray("?") << 0;
        // The cache and the keywords lie end to end in memory: a match must
        // lie inside one text or one keyword.
        QTest::newRow("across two texts") << QByteArray("\ntext") << 0;
        QTest::newRow("across two keywords") << QByteArray("0\xEA"
                                                           "0")
                                             << 0;
        QTest::newRow("last bytes of a text") << QByteArray("\xE8\n") << 450;
    }
    void findsTextsAndKeywordsInMasterOrder()
    {
        QFETCH(QByteArray, query);
        QFETCH(int, count);
        Fixture f;
        ScriptedWindow w;
        w.query = query.toStdString();
        for (int pass = 0; pass < 2; ++pass) { // first pass, then from the cache
            QVERIFY(RunSearch(f.search, w));
            QCOMPARE(static_cast<int>(w.results.size()), count);
            QVERIFY(std::is_sorted(w.results.begin(), w.results.end()));
            QCOMPARE(w.progress.back(), 0);
            QVERIFY(f.CacheConsistent());
            QVERIFY(f.built);
        }
        QCOMPARE(f.lookups, 452); // the second pass looked nothing up
    }

    void yieldsEvery200ThenEvery100()
    {
        Fixture f;
        ScriptedWindow w;
        w.query = "x";
        RunSearch(f.search, w);
        QCOMPARE(w.progress, (std::vector<int>{0, 0, 200, 400, 0}));
        w.progress.clear();
        RunSearch(f.search, w);
        QCOMPARE(w.progress, (std::vector<int>{0, 0, 100, 200, 300, 400, 0}));
    }

    void emptyQueryClearsAndAbortsSilently()
    {
        Fixture f;
        ScriptedWindow w;
        w.results = {1, 2, 3};
        QVERIFY(!RunSearch(f.search, w));
        QVERIFY(w.results.empty());
        QCOMPARE(w.progress, std::vector<int>{0});
        QVERIFY(f.cache.empty());
    }

    void newestRequestWinsAndTheCacheResumes()
    {
        Fixture f;
        ScriptedWindow w;
        w.query = "word1";
        // At the second yield (position 200) two more requests come in; only
        // the newest query runs, once, after the first pass gives way.
        w.onYield = [&](int n) {
            if (n == 1) {
                w.query = "word2";
                RunSearch(f.search, w);
                w.query = "word3 ";
                RunSearch(f.search, w);
                QVERIFY(f.search.Running());
            }
        };
        QVERIFY(RunSearch(f.search, w));
        QVERIFY(!f.search.Running());
        QCOMPARE(w.results, std::vector<std::uint32_t>{f.Position("\xEA"
                                                                  "003")});
        QCOMPARE(f.lookups, 452); // nothing looked up or appended twice
        QVERIFY(f.CacheConsistent());
        QVERIFY(f.built);
    }

    void filterTakingTheListStopsListingButFillsTheCache()
    {
        Fixture f;
        ScriptedWindow w;
        w.query = "\xE4\xE5\xED\xFC\xE3\xE8";
        w.onYield = [&](int n) {
            if (n == 1) {
                w.results = {7}; // the filter's list
                f.search.ResultListRebuilt();
            }
        };
        QVERIFY(RunSearch(f.search, w));
        QCOMPARE(w.results, std::vector<std::uint32_t>{7});
        QVERIFY(f.built);
        QVERIFY(f.CacheConsistent());
    }

    void closingEndsThePassAtTheNextYield()
    {
        Fixture f;
        ScriptedWindow w;
        w.query = "\xE4\xE5\xED\xFC\xE3\xE8";
        w.onYield = [&](int n) {
            if (n == 1)
                f.search.Cancel();
        };
        QVERIFY(RunSearch(f.search, w));
        // Positions 0..199 were tested (one is the lamp); nothing after the close.
        QCOMPARE(w.results.size(), std::size_t{199});
        QCOMPARE(f.cache.size(), std::size_t{200});
        QVERIFY(!f.built);
        QVERIFY(f.CacheConsistent());

        // A later search (another window, say) resumes where the cache stopped.
        w.onYield = nullptr;
        QVERIFY(RunSearch(f.search, w));
        QCOMPARE(w.results.size(), std::size_t{450});
        QCOMPARE(f.lookups, 452);
        QVERIFY(f.built && f.CacheConsistent());
    }
};

QTEST_APPLESS_MAIN(TestSearchCore)
#include "tst_search_core.moc"
