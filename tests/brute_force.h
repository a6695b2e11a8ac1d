// What the filter and the search must find, worked out the slow, obvious way:
// a look at every position of the master list, and at every offset of a text
// for the places to mark. Tests, fuzz targets and the program test compare the
// program with these. Text is Windows-1251.
#pragma once

#include "dreambook/cp1251.h"
#include "dreambook/dictionary.h"
#include "dreambook/search.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brute_force {

// What the user typed, lowered, with «ё» and «Ё» read as «е» (the dictionary
// has no «ё»).
inline std::string Typed(std::string_view text)
{
    std::string out = dreambook::cp1251::Lower(text);
    std::replace(out.begin(), out.end(), '\xB8', '\xE5');
    return out;
}

// Positions whose keyword begins with the typed filter; every position for
// an empty filter.
inline std::vector<std::uint32_t> FilterMatches(const dreambook::Dictionary& dictionary,
                                                std::string_view filter)
{
    const std::string f = Typed(filter);
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < dictionary.masterList.size(); ++i)
        if (dictionary.masterList[i].starts_with(f))
            out.push_back(i);
    return out;
}

// Positions before `end` whose lowered text (`lowered[i]`) or keyword holds
// the typed query; none for an empty query.
inline std::vector<std::uint32_t> SearchMatches(const dreambook::Dictionary& dictionary,
                                                const std::vector<std::string>& lowered,
                                                std::string_view query, std::size_t end = SIZE_MAX)
{
    const std::string q = Typed(query);
    std::vector<std::uint32_t> out;
    if (q.empty())
        return out;
    for (std::uint32_t i = 0; i < dictionary.masterList.size() && i < end; ++i)
        if (lowered[i].find(q) != std::string::npos ||
            dictionary.masterList[i].find(q) != std::string_view::npos)
            out.push_back(i);
    return out;
}

// The bytes of `text` inside some place that holds the lowered query, found
// one offset at a time, as maximal runs.
inline std::vector<dreambook::TextSpan> MarkedRuns(std::string_view text, std::string_view loweredQuery)
{
    const std::string t = dreambook::cp1251::Lower(text);
    std::vector<bool> covered(t.size(), false);
    for (std::size_t i = 0; !loweredQuery.empty() && i + loweredQuery.size() <= t.size(); ++i)
        if (t.compare(i, loweredQuery.size(), loweredQuery) == 0)
            std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(i), loweredQuery.size(), true);
    std::vector<dreambook::TextSpan> runs;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!covered[i])
            continue;
        if (!runs.empty() && runs.back().from + runs.back().length == i)
            ++runs.back().length;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

} // namespace brute_force
