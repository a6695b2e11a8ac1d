// Fuzz target: the dictionary index, the filter pass and the lookup on random
// dictionaries, each against a brute force over the plain entry list. The
// filter runs through a window that notes any call out of order.
#include "fuzz_support.h"

#include "brute_force.h"
#include "recording_filter_window.h"

#include "dreambook/abort.h"
#include "dreambook/cp1251.h"
#include "dreambook/filter.h"

#include <algorithm>

using dreambook::Dictionary;

namespace {

void CheckIndex(const Dictionary& d, const std::vector<std::pair<std::string, std::string>>& entries)
{
    const std::size_t n = entries.size();
    FUZZ_CHECK(d.table.size() == n && d.masterList.size() == n && d.masterEntry.size() == n);
    FUZZ_CHECK(d.letterRuns.size == n);
    std::vector<bool> named(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        FUZZ_CHECK(d.masterEntry[i] < n && !named[d.masterEntry[i]], "not a permutation");
        named[d.masterEntry[i]] = true;
        FUZZ_CHECK(d.masterList[i] == entries[d.masterEntry[i]].first);
        FUZZ_CHECK(d.TextAt(static_cast<std::uint32_t>(i)) == entries[d.masterEntry[i]].second);
        if (i > 0) // unsigned byte order, as std::string_view compares
            FUZZ_CHECK(d.masterList[i - 1] < d.masterList[i], "master list not sorted");
    }
    // Every keyword lies inside the scan range of its first byte.
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto range = d.letterRuns.For(static_cast<unsigned char>(d.masterList[i].front()));
        FUZZ_CHECK(range.from <= i && i < range.to && range.to <= n);
    }
    for (int b = 0; b < dreambook::LetterRuns::kFirstLetter; ++b)
        FUZZ_CHECK((d.letterRuns.For(static_cast<unsigned char>(b)) ==
                    dreambook::ScanRange{0, static_cast<std::uint32_t>(n)}));
}

void CheckFilter(const Dictionary& d, const std::string& text)
{
    testing_filter::RecordingFilterWindow window;
    window.filter = text;
    window.results = {12345}; // whatever the list held before
    bool aborted = false;
    try {
        dreambook::RunFilterPass(window, d);
    } catch (const dreambook::EAbort&) {
        aborted = true;
    }
    FUZZ_CHECK(window.fault.empty(), window.fault);
    FUZZ_CHECK(window.batchDepth == 0);
    const std::string lowered = brute_force::Typed(text);
    FUZZ_CHECK(window.lowered == lowered);
    if (lowered.empty()) {
        FUZZ_CHECK(aborted && window.wholeList);
        return;
    }
    FUZZ_CHECK(!aborted && !window.wholeList);
    FUZZ_CHECK(window.results == brute_force::FilterMatches(d, text), "filter \"" + lowered + "\"");
}

void CheckLookup(const Dictionary& d, const std::vector<std::pair<std::string, std::string>>& entries,
                 const std::string& key)
{
    // The lookup takes a C string: the key ends at its first NUL.
    const std::string k = key.substr(0, key.find('\0'));
    std::string expected;
    for (const auto& [keyword, text] : entries) // table order, first match
        if (keyword == k) {
            expected = text.substr(0, dreambook::kInterpretBufferSize - 1);
            break;
        }
    static dreambook::InterpretBuffer buffer;
    std::fill(std::begin(buffer), std::end(buffer), '\x7F'); // what an earlier lookup left
    const char* out = dreambook::InterpretDream(d, k.c_str(), buffer);
    FUZZ_CHECK(out == buffer);
    FUZZ_CHECK(std::string_view(out) == expected, "lookup \"" + k + "\"");
    FUZZ_CHECK(std::all_of(buffer + expected.size(), std::end(buffer), [](char c) { return c == 0; }),
               "buffer not cleared");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::Bytes in(data, size);
    const auto entries = fuzzing::RandomEntries(in, 400);
    const dreambook::DictionaryBuilder builder(entries);
    const Dictionary& d = builder.dictionary();
    CheckIndex(d, entries);

    while (!in.Empty()) {
        // A typed text, or a keyword, one of its prefixes or a longer text,
        // in upper case now and then.
        std::string text = in.Chance(3) || entries.empty() ? in.From(fuzzing::kKeywordBytes, 8)
                                                           : entries[in.Below(entries.size())].first;
        if (in.Chance(2))
            text.resize(in.Below(text.size() + 3), '\xE0');
        CheckLookup(d, entries, text);
        if (in.Chance(3))
            for (char& c : text)
                c = static_cast<unsigned char>(c) >= 0xE0 ? static_cast<char>(c - 0x20) : c;
        CheckFilter(d, text);
    }
    return 0;
}
