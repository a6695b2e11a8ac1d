// The tables built from data/: they hold what the reader makes of the
// source, the master list is the dictionary's key set in byte order, the
// letter runs cover their keywords, every keyword is found.
#include "dreambook/dictionary.h"
#include "source_reader.h"

#include <QDir>
#include <QTest>

#include <memory>
#include <set>

using namespace dreambook;

class TestBuiltinDictionary : public QObject {
    Q_OBJECT
private slots:
    // Every entry in table order, keyword and text, byte for byte.
    void tablesHoldTheSource()
    {
        std::vector<std::string> files;
        // The file list is a comma-separated build definition, with paths resolved against the
        // source directory.
        for (const QString& file : QStringLiteral(LUNAVEL_DICTIONARY_FILES).split(','))
            files.push_back(QDir(LUNAVEL_SOURCE_DIR).filePath(file).toStdString());
        const auto entries = dictc::ReadSourceFiles(files);
        const Dictionary& d = BuiltinDictionary();
        QCOMPARE(d.table.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // An entry's text is its lines joined with no separator, which is how the table must
            // store it.
            std::string text;
            for (const std::string& line : entries[i].lines)
                text += line;
            // On failure, the message names the source file and line of the entry.
            QVERIFY2(d.table[i].keyword == entries[i].keyword && d.table[i].text == text,
                     (entries[i].file + ":" + std::to_string(entries[i].line)).c_str());
        }
    }

    void masterListIsTheKeySetInByteOrder()
    {
        const Dictionary& d = BuiltinDictionary();
        QVERIFY(!d.table.empty());
        // std::set both catches duplicates and, through char_traits comparison, orders keys by
        // unsigned bytes, with a prefix before any longer key, so an equal walk proves the list's
        // order.
        std::set<std::string_view> keys;
        for (const Entry& e : d.table)
            QVERIFY2(keys.insert(e.keyword).second, "duplicate keyword");
        QCOMPARE(d.masterList.size(), keys.size());
        QVERIFY(std::equal(keys.begin(), keys.end(), d.masterList.begin(), d.masterList.end()));
        for (std::size_t i = 1; i < d.masterList.size(); ++i) // unsigned bytes, shorter first
            QVERIFY(std::memcmp(d.masterList[i - 1].data(), d.masterList[i].data(),
                                std::min(d.masterList[i - 1].size(), d.masterList[i].size())) <= 0);
        // masterEntry maps each master-list position to its index in the table.
        for (std::size_t i = 0; i < d.masterList.size(); ++i)
            QCOMPARE(d.table[d.masterEntry[i]].keyword, d.masterList[i]);
    }

    void everyKeywordLiesInItsLettersRun()
    {
        const Dictionary& d = BuiltinDictionary();
        QCOMPARE(d.letterRuns.size, static_cast<std::uint32_t>(d.masterList.size()));
        for (std::uint32_t i = 0; i < d.masterList.size(); ++i) {
            // Each keyword's first byte picks a run whose half-open range from..to must contain
            // the keyword's position.
            const ScanRange r = d.letterRuns.For(static_cast<unsigned char>(d.masterList[i].front()));
            QVERIFY(r.from <= i && i < r.to);
        }
        // Every byte below 0xE0 has no run of its own and gets the whole list, 0 to size.
        for (int b = 0; b < 0xE0; ++b) // no run: the whole list
            QCOMPARE(d.letterRuns.For(static_cast<unsigned char>(b)),
                     (ScanRange{0, static_cast<std::uint32_t>(d.masterList.size())}));
    }

    void everyKeywordIsFoundAsTheTableScanWouldFindIt()
    {
        const Dictionary& d = BuiltinDictionary();
        // Zero-initialised. InterpretDream fills it for each keyword, and its text is compared
        // with the first table entry that has that keyword, found by a linear scan.
        InterpretBuffer buffer{};
        for (const std::string_view keyword : d.masterList) {
            const std::string key(keyword);
            InterpretDream(key.c_str(), buffer);
            const auto scan = std::find_if(d.table.begin(), d.table.end(),
                                           [&](const Entry& e) { return e.keyword == keyword; });
            QVERIFY(scan != d.table.end());
            QCOMPARE(std::string_view(buffer), scan->text);
        }
    }
};

QTEST_APPLESS_MAIN(TestBuiltinDictionary)
#include "tst_builtin_dictionary.moc"
