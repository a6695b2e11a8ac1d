// Lookup and the derived tables of the dictionary; see dictionary.h.
#include "dictionary.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace dreambook {

std::ptrdiff_t Dictionary::Find(std::string_view keyword) const
{
    // The master list is sorted by unsigned bytes, which is how string_view
    // compares; keywords are unique, so this finds what a scan of the table would.
    const auto it = std::lower_bound(masterList.begin(), masterList.end(), keyword);
    // lower_bound gives the first keyword not less than the key. If that is the end or a different
    // keyword, no entry has this keyword.
    if (it == masterList.end() || *it != keyword)
        return -1;
    // Callers index `table`, which is in source order, so the master-list position is mapped back
    // to a table index.
    return masterEntry[static_cast<std::size_t>(it - masterList.begin())];
}

DictionaryIndex BuildIndex(std::span<const Entry> table)
{
    DictionaryIndex index;
    index.masterEntry.resize(table.size());
    // Sorts the table indices 0..n-1 by their keywords. string_view compares through
    // char_traits<char>, which orders bytes as unsigned char. Keywords are unique, so the unstable
    // sort still gives one order.
    std::iota(index.masterEntry.begin(), index.masterEntry.end(), 0u);
    std::sort(index.masterEntry.begin(), index.masterEntry.end(),
              [&](std::uint32_t a, std::uint32_t b) { return table[a].keyword < table[b].keyword; });

    const auto size = static_cast<std::uint32_t>(table.size());
    index.letterRuns.size = size;
    // Each letter starts with the whole list, so a letter that begins no keyword scans everything.
    index.letterRuns.letters.fill({0, size});
    std::uint32_t pos = 0;
    // Sorting puts keywords with the same first byte side by side, so each run is one stretch. For
    // example, "аб", "ав", "б" give 0xE0 {0, 2} and 0xE1 {2, 3}. Runs whose first byte is below
    // 0xE0 are walked past but not recorded.
    while (pos < size) {
        const std::string_view k = table[index.masterEntry[pos]].keyword;
        const auto first = k.empty() ? 0 : static_cast<unsigned char>(k.front());
        std::uint32_t end = pos + 1;
        while (end < size) {
            const std::string_view next = table[index.masterEntry[end]].keyword;
            if (next.empty() || static_cast<unsigned char>(next.front()) != first)
                break;
            ++end;
        }
        if (first >= LetterRuns::kFirstLetter)
            index.letterRuns.letters[first - LetterRuns::kFirstLetter] = {pos, end};
        pos = end;
    }
    return index;
}

PackedDictionary Pack(std::span<const Entry> table)
{
    DictionaryIndex index = BuildIndex(table);
    PackedDictionary p;
    const std::size_t n = table.size();
    p.keywordOffsets.reserve(n + 1);
    p.textOffsets.reserve(n + 1);
    p.masterPosition.resize(n);
    std::size_t textBytes = 0;
    for (const Entry& e : table)
        textBytes += e.text.size();
    p.textBytes.reserve(textBytes);
    // The leading zeros let string i span offsets[i] to offsets[i + 1].
    p.keywordOffsets.push_back(0);
    p.textOffsets.push_back(0);
    for (std::size_t pos = 0; pos < n; ++pos) {
        const Entry& e = table[index.masterEntry[pos]];
        p.keywordBytes += e.keyword;
        p.textBytes += e.text;
        p.keywordOffsets.push_back(static_cast<std::uint32_t>(p.keywordBytes.size()));
        p.textOffsets.push_back(static_cast<std::uint32_t>(p.textBytes.size()));
        // This builds the inverse of masterEntry: entry masterEntry[pos] sits at pos.
        p.masterPosition[index.masterEntry[pos]] = static_cast<std::uint32_t>(pos);
    }
    // The earlier casts would have cut larger sizes short, but the throw means no such result is
    // ever returned.
    if (p.keywordBytes.size() > UINT32_MAX || p.textBytes.size() > UINT32_MAX)
        throw std::length_error("dictionary too large for 32-bit offsets");
    p.masterEntry = std::move(index.masterEntry);
    p.letterRuns = index.letterRuns;
    return p;
}

DictionaryBuilder::DictionaryBuilder(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::vector<Entry> table;
    table.reserve(entries.size());
    for (const auto& [keyword, text] : entries)
        table.push_back({keyword, text});
    packed_ = Pack(table);
    // These views point into packed_, which this object owns. That is why copying is deleted: a
    // copy's dictionary_ would still view the original's bytes.
    const PackedStrings keywords(packed_.keywordBytes, packed_.keywordOffsets);
    const PackedStrings texts(packed_.textBytes, packed_.textOffsets);
    dictionary_ = {keywords, texts, packed_.masterEntry, EntryTable(keywords, texts, packed_.masterPosition),
                   packed_.letterRuns};
}

char* InterpretDream(const Dictionary& dictionary, const char* key, InterpretBuffer& out)
{
    std::memset(out, 0, kInterpretBufferSize);
    const auto found = dictionary.Find(key);
    if (found >= 0) {
        const std::string_view text = dictionary.table[static_cast<std::size_t>(found)].text;
        // At most 31999 bytes are copied, so the last byte cleared by memset stays zero and ends
        // the string.
        std::memcpy(out, text.data(), std::min(text.size(), kInterpretBufferSize - 1));
    }
    return out;
}

} // namespace dreambook
