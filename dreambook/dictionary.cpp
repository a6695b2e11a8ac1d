// Lookup and the derived tables of the dictionary; see dictionary.h.
#include "dictionary.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace dreambook {

std::ptrdiff_t Dictionary::Find(std::string_view keyword) const
{
    // The master list is sorted by unsigned bytes, which is how string_view
    // compares; keywords are unique, so this finds what a scan of the table would.
    const auto it = std::lower_bound(masterList.begin(), masterList.end(), keyword);
    if (it == masterList.end() || *it != keyword)
        return -1;
    return masterEntry[static_cast<std::size_t>(it - masterList.begin())];
}

DictionaryIndex BuildIndex(std::span<const Entry> table)
{
    DictionaryIndex index;
    index.masterEntry.resize(table.size());
    std::iota(index.masterEntry.begin(), index.masterEntry.end(), 0u);
    std::sort(index.masterEntry.begin(), index.masterEntry.end(),
              [&](std::uint32_t a, std::uint32_t b) { return table[a].keyword < table[b].keyword; });

    const auto size = static_cast<std::uint32_t>(table.size());
    index.letterRuns.size = size;
    index.letterRuns.letters.fill({0, size});
    std::uint32_t pos = 0;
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

DictionaryBuilder::DictionaryBuilder(std::vector<std::pair<std::string, std::string>> entries)
    : storage_(std::move(entries))
{
    table_.reserve(storage_.size());
    for (const auto& [keyword, text] : storage_)
        table_.push_back({keyword, text});
    index_ = BuildIndex(table_);
    master_.reserve(table_.size());
    for (const auto i : index_.masterEntry)
        master_.push_back(table_[i].keyword);
    dictionary_ = {table_, master_, index_.masterEntry, index_.letterRuns};
}

char* InterpretDream(const Dictionary& dictionary, const char* key, InterpretBuffer& out)
{
    std::memset(out, 0, kInterpretBufferSize);
    const auto found = dictionary.Find(key);
    if (found >= 0) {
        const std::string_view text = dictionary.table[static_cast<std::size_t>(found)].text;
        std::memcpy(out, text.data(), std::min(text.size(), kInterpretBufferSize - 1));
    }
    return out;
}

} // namespace dreambook
