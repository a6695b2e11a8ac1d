// The filter pass against a brute-force prefix scan of the master list, on the
// built dictionary, for every prefix of every keyword and for odd input.
#include "brute_force.h"
#include "recording_filter_window.h"

#include "dreambook/abort.h"
#include "dreambook/cp1251.h"
#include "dreambook/filter.h"

#include <QTest>

#include <set>

using namespace dreambook;

namespace {

using RecordingWindow = testing_filter::RecordingFilterWindow;

// Runs a pass; false if it ended in the silent abort.
bool Pass(RecordingWindow& w, const std::string& filter)
{
    // The window is reused across prefixes within one test, so only the filter is set here;
    // whatever RunFilterPass records in the window stays there for the caller to check.
    w.filter = filter;
    try {
        RunFilterPass(w, BuiltinDictionary());
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

} // namespace

class TestFilter : public QObject {
    Q_OBJECT
private slots:
    void emptyFilterAssignsTheWholeListThenAborts()
    {
        RecordingWindow w;
        // Results are filled in before the pass, so the later check shows that the empty filter
        // clears earlier results rather than leaving them beside the whole list.
        w.results = {1, 2};
        // An empty filter must end in the abort, so Pass returns false; the checks that follow
        // show that the whole list was assigned first and that no fault was recorded.
        QVERIFY(!Pass(w, ""));
        QVERIFY(w.wholeList);
        QVERIFY(w.results.empty());
        QCOMPARE(w.fault, std::string());
    }

    void everyPrefixOfEveryKeywordMatchesBruteForce()
    {
        const Dictionary& d = BuiltinDictionary();
        // The set drops duplicates, so a prefix shared by several keywords is checked once. For
        // example, keywords of 3 and 5 bytes that share their first 2 give 3 + 5 - 2 = 6 prefixes.
        std::set<std::string> prefixes;
        for (const std::string_view k : d.masterList)
            for (std::size_t n = 1; n <= k.size(); ++n)
                prefixes.emplace(k.substr(0, n));
        // One window serves every prefix, so each pass must leave batchDepth at zero and wholeList
        // false, or the next check sees stale state.
        RecordingWindow w;
        for (const std::string& p : prefixes) {
            QVERIFY(Pass(w, p));
            QCOMPARE(w.fault, std::string());
            QVERIFY(w.batchDepth == 0 && !w.wholeList);
            QCOMPARE(w.lowered, p);
            QVERIFY2(w.results == brute_force::FilterMatches(d, p), p.c_str());
            // Each prefix is cut from a keyword, so at least that keyword must be found.
            QVERIFY(!w.results.empty());
        }
    }

    void oddInputMatchesBruteForce_data()
    {
        QTest::addColumn<QByteArray>("filter");
        const Dictionary& d = BuiltinDictionary();
        const std::string first(d.masterList.front());
        // This row needs the first keyword to be all lower case already; otherwise its filter is
        // empty and the test function skips the row.
        QTest::newRow("capitals") << QByteArray::fromStdString(cp1251::Lower(first) == first ? "\xC0\xC1"
                                                                                             : "");
        // Only the first byte is changed, so the rest of the row's filter is the keyword as the
        // master list holds it.
        QTest::newRow("capital first keyword") << QByteArray::fromStdString(
            std::string(1, static_cast<char>(first[0] - 0x20)) + first.substr(1));
        QTest::newRow("latin") << QByteArray("abc");
        QTest::newRow("latin capitals") << QByteArray("ABC");
        QTest::newRow("digit") << QByteArray("2");
        QTest::newRow("space") << QByteArray(" ");
        QTest::newRow("yo") << QByteArray("\xB8");
        QTest::newRow("capital yo") << QByteArray("\xA8");
        QTest::newRow("short i") << QByteArray("\xE9");
        QTest::newRow("not in Windows-1251") << QByteArray(1, cp1251::kNoCharacter);
        QTest::newRow("letter then unmappable") << QByteArray("\xE0") + cp1251::kNoCharacter;
        QTest::newRow("longer than every keyword")
            << QByteArray::fromStdString(first + std::string(60, first[0]));
        QTest::newRow("first keyword plus space") << QByteArray::fromStdString(first + " ");
    }
    void oddInputMatchesBruteForce()
    {
        QFETCH(QByteArray, filter);
        RecordingWindow w;
        // The only empty filter is the "capitals" row when the dictionary lacks that case, and an
        // empty filter would abort instead of passing.
        if (filter.isEmpty())
            QSKIP("no such case in this dictionary");
        QVERIFY(Pass(w, filter.toStdString()));
        QCOMPARE(w.lowered, brute_force::Typed(filter.toStdString()));
        QVERIFY(w.results == brute_force::FilterMatches(BuiltinDictionary(), filter.toStdString()));
    }

    // The dictionary is written with «е» throughout: «ё» typed anywhere, in
    // either case, filters as «е» does.
    void yoFiltersAsYe_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("withYe");
        QTest::newRow("ёж") << QByteArray("\xB8\xE6") << QByteArray("\xE5\xE6");
        QTest::newRow("Ёж") << QByteArray("\xA8\xE6") << QByteArray("\xE5\xE6");
        QTest::newRow("ЁЛКА") << QByteArray("\xA8\xCB\xCA\xC0") << QByteArray("\xE5\xEB\xEA\xE0");
        QTest::newRow("берёз") << QByteArray("\xE1\xE5\xF0\xB8\xE7") << QByteArray("\xE1\xE5\xF0\xE5\xE7");
        QTest::newRow("жЁлудь") << QByteArray("\xE6\xA8\xEB\xF3\xE4\xFC")
                                << QByteArray("\xE6\xE5\xEB\xF3\xE4\xFC");
    }
    void yoFiltersAsYe()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, withYe);
        // Two separate windows keep the ё pass and the е pass from sharing any recorded state.
        RecordingWindow yo, ye;
        QVERIFY(Pass(yo, typed.toStdString()));
        QVERIFY(Pass(ye, withYe.toStdString()));
        QCOMPARE(yo.lowered, ye.lowered);
        // Without this check, two passes that found nothing would still compare equal.
        QVERIFY(!ye.results.empty());
        QVERIFY(yo.results == ye.results);
    }

    void batchUpdateEndsWhenTheWindowThrows()
    {
        struct Throwing final : RecordingWindow {
            void AddResult(std::uint32_t) override { throw std::runtime_error("boom"); }
        } w;
        // A one-byte prefix of the first keyword is sure to match it, so AddResult is reached and
        // throws.
        w.filter = std::string(BuiltinDictionary().masterList.front().substr(0, 1));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunFilterPass(w, BuiltinDictionary()));
        // The batch update opened before results are added must be closed even though the window
        // threw in the middle of it.
        QCOMPARE(w.batchDepth, 0);
    }
};

QTEST_APPLESS_MAIN(TestFilter)
#include "tst_filter.moc"
