// The full-text search on a fixture dictionary, driven through a scripted
// window whose yields can do what a user might do meanwhile: ask for another
// search, rebuild the list with the filter, or close the window; the places
// in a text the search matched, which the window marks; and its substring
// search, the system's and the own, against std::string_view::find.
#include "brute_force.h"
#include "dreambook/abort.h"
#include "dreambook/byte_search.h"
#include "dreambook/cp1251.h"
#include "dreambook/search.h"

#include <QTest>

#include <functional>
#include <map>
#include <random>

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

// Windows-1251 bytes of UTF-8 source text.
std::string W(const char* utf8)
{
    return cp1251::FromUtf8(utf8).value();
}

QString Spans(const std::vector<TextSpan>& spans)
{
    QStringList out;
    for (const TextSpan& s : spans)
        out << QStringLiteral("%1+%2").arg(s.from).arg(s.length);
    return out.join(QLatin1Char(' '));
}

bool RunSearch(FullTextSearch& search, ScriptedWindow& w)
{
    try {
        search.Run(w);
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

// Where both searches of ByteSearcher find `needle` in `haystack` from
// `from` on, as offsets (npos for none); QVERIFY fails when they differ from
// std::string_view::find.
bool SearchesAgree(std::string_view haystack, std::string_view needle, std::size_t from = 0)
{
    const ByteSearcher searcher(needle);
    const std::size_t expected = haystack.find(needle, from);
    const char* const end = haystack.data() + haystack.size();
    for (const auto find : {&ByteSearcher::Find, &ByteSearcher::FindPortable}) {
        const char* hit = (searcher.*find)(haystack.data() + from, end);
        if ((hit ? static_cast<std::size_t>(hit - haystack.data()) : std::string_view::npos) != expected)
            return false;
    }
    return true;
}

} // namespace

class TestSearchCore : public QObject {
    Q_OBJECT
private slots:
    void byteSearchFindsTheFirstOccurrence_data()
    {
        QTest::addColumn<QByteArray>("haystack");
        QTest::addColumn<QByteArray>("needle");
        QTest::newRow("empty needle") << QByteArray("abc") << QByteArray();
        QTest::newRow("both empty") << QByteArray() << QByteArray();
        QTest::newRow("needle longer") << QByteArray("ab") << QByteArray("abc");
        QTest::newRow("whole") << QByteArray("\xF1\xEE\xED") << QByteArray("\xF1\xEE\xED");
        QTest::newRow("at the start") << QByteArray("\xF1\xEE\xED \xF1\xEE\xED") << QByteArray("\xF1\xEE");
        QTest::newRow("at the end") << QByteArray("xx\xF1\xEE\xED") << QByteArray("\xEE\xED");
        QTest::newRow("one byte") << QByteArray("abc\xFF") << QByteArray("\xFF");
        QTest::newRow("one byte, absent") << QByteArray("abc") << QByteArray("\xFF");
        QTest::newRow("absent") << QByteArray("\xE4\xE5\xED\xFC\xE3\xE8") << QByteArray("\xE4\xE5\xEB");
        QTest::newRow("repeated prefix") << QByteArray("aaaab") << QByteArray("aab");
        QTest::newRow("overlapping") << QByteArray("aaa") << QByteArray("aa");
        QTest::newRow("last byte also inside") << QByteArray("abcbcbd abcbd") << QByteArray("bcbd");
        QTest::newRow("NUL bytes") << QByteArray("a\0b\0c", 5) << QByteArray("\0c", 2);
        QTest::newRow("high and low halves") << QByteArray("\x80\x7F\x80\xFF") << QByteArray("\x80\xFF");
        QTest::newRow("one short of the end") << QByteArray("abcd") << QByteArray("cde");
    }
    void byteSearchFindsTheFirstOccurrence()
    {
        QFETCH(QByteArray, haystack);
        QFETCH(QByteArray, needle);
        QVERIFY(SearchesAgree({haystack.constData(), static_cast<std::size_t>(haystack.size())},
                              {needle.constData(), static_cast<std::size_t>(needle.size())}));
    }

    // Every start in random blocks of four bytes, with needles taken from the
    // block or made up: a small alphabet makes near misses common, and the
    // pairs 00 01 and 08 00 share a hash in the own search.
    void byteSearchAgreesOnRandomBlocks()
    {
        std::mt19937 random(20240611);
        const char alphabet[] = {'\x00', '\x01', '\x08', '\xFF'};
        const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        for (int round = 0; round < 3000; ++round) {
            std::string haystack(pick(40), ' ');
            for (char& c : haystack)
                c = alphabet[pick(4)];
            std::string needle;
            if (!haystack.empty() && pick(2)) {
                const std::size_t at = pick(haystack.size());
                needle = haystack.substr(at, 1 + pick(6));
            } else {
                needle.resize(pick(7));
                for (char& c : needle)
                    c = alphabet[pick(4)];
            }
            for (std::size_t from = 0; from <= haystack.size(); ++from)
                QVERIFY2(SearchesAgree(haystack, needle, from),
                         (QByteArray::fromStdString(haystack).toHex() + " / " +
                          QByteArray::fromStdString(needle).toHex())
                             .constData());
        }
    }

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

        // The places to mark are where the search matched: a text has some
        // exactly when it was listed for its text (not only its keyword).
        const Dictionary& d = f.dictionary.dictionary();
        QCOMPARE(f.search.ListedQuery(), cp1251::LowerTyped(w.query));
        for (std::uint32_t i = 0; i < d.masterList.size(); ++i) {
            const bool marked = !MatchSpans(d.TextAt(i), f.search.ListedQuery()).empty();
            const bool listed = std::binary_search(w.results.begin(), w.results.end(), i);
            const bool byKeyword = d.masterList[i].find(f.search.ListedQuery()) != std::string_view::npos;
            QVERIFY2(!marked || listed, qPrintable(QStringLiteral("entry %1 marked, not listed").arg(i)));
            QVERIFY2(marked || !listed || byKeyword,
                     qPrintable(QStringLiteral("entry %1 listed for its text, nothing marked").arg(i)));
        }
    }

    // Every place the lowered query starts at, overlapping ones too, as runs.
    void matchSpans_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("query"); // lowered, as the search keeps it
        QTest::addColumn<QString>("spans");
        const auto row = [](const char* name, const char* text, const char* query, const char* spans) {
            QTest::newRow(name) << QByteArray::fromStdString(W(text)) << QByteArray::fromStdString(W(query))
                                << QString::fromLatin1(spans);
        };
        row("across a capital", "Он нашёл Деньги, а деньги ушли", "деньги", "9+6 19+6");
        row("all capitals", "ДЕНЬГИ", "деньги", "0+6");
        row("Latin capitals", "A WORD, a word", "word", "2+4 10+4");
        row("overlapping places join", "ааааб", "аа", "0+4");
        row("touching places join", "абаб", "аб", "0+4");
        row("apart", "аб аб", "аб", "0+2 3+2");
        row("at the very end", "сон и сон", "сон", "0+3 6+3");
        row("whole text", "сон", "сон", "0+3");
        row("over a line break", "сон\nсон", "н\nс", "2+3");
        row("nothing", "сон", "явь", "");
        row("query longer than the text", "со", "сон", "");
        row("empty query", "сон", "", "");
        row("empty text", "", "сон", "");
        QTest::newRow("a character Windows-1251 lacks")
            << QByteArray::fromStdString(W("сон")) << QByteArray(1, cp1251::kNoCharacter) << QString();
    }
    void matchSpans()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, query);
        QFETCH(QString, spans);
        const std::vector<TextSpan> found = MatchSpans(text.toStdString(), query.toStdString());
        QCOMPARE(Spans(found), spans);
        QCOMPARE(Spans(found), Spans(brute_force::MarkedRuns(text.toStdString(), query.toStdString())));
    }

    // The same against the places found one offset at a time, over texts
    // of few letters, so that places overlap, touch and cross capitals.
    void matchSpansAgainstEveryOffset()
    {
        const std::string letters = W("аАбБ ");
        std::uint32_t seed = 7;
        const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        for (int round = 0; round < 2000; ++round) {
            std::string text, query;
            for (std::uint32_t n = next() % 24; n > 0; --n)
                text += letters[next() % letters.size()];
            for (std::uint32_t n = 1 + next() % 3; n > 0; --n)
                query += letters[next() % letters.size()];
            query = cp1251::Lower(query);
            QCOMPARE(Spans(MatchSpans(text, query)), Spans(brute_force::MarkedRuns(text, query)));
        }
    }

    // The list shows a search's matches until the filter takes it over; the
    // query to mark with follows.
    void listedQueryFollowsTheList()
    {
        Fixture f;
        ScriptedWindow w;
        QVERIFY(f.search.ListedQuery().empty());
        w.query = W("ДеНьГи");
        QVERIFY(RunSearch(f.search, w));
        QCOMPARE(f.search.ListedQuery(), W("деньги"));
        f.search.ResultListRebuilt();
        QVERIFY(f.search.ListedQuery().empty());
        w.query = "word1";
        w.yields = 0;
        w.onYield = [&](int n) {
            if (n == 1) {
                w.query = "word3";
                RunSearch(f.search, w);
            }
        };
        QVERIFY(RunSearch(f.search, w));
        QCOMPARE(f.search.ListedQuery(), std::string("word3")); // the newest request's
        w.onYield = nullptr;
        w.query.clear();
        QVERIFY(!RunSearch(f.search, w));
        QVERIFY(f.search.ListedQuery().empty());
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
