// What the filter and the search must find, worked out the slow, obvious way:
// a look at every position of the master list. Tests, fuzz targets and the
// program test compare the program with these. Text is Windows-1251.
#pragma once

#include "dreambook/cp1251.h"
#include "dreambook/dictionary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brute_force {

// Positions whose keyword begins with the lowered filter; every position for
// an empty filter.
inline std::vector<std::uint32_t> FilterMatches(const dreambook::Dictionary& dictionary,
                                                std::string_view filter)
{
    const std::string f = dreambook::cp1251::Lower(filter);
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < dictionary.masterList.size(); ++i)
        if (dictionary.masterList[i].starts_with(f))
            out.push_back(i);
    return out;
}

// Positions before `end` whose lowered text (`lowered[i]`) or keyword holds
// the lowered query; none for an empty query.
inline std::vector<std::uint32_t> SearchMatches(const dreambook::Dictionary& dictionary,
                                                const std::vector<std::string>& lowered,
                                                std::string_view query, std::size_t end = SIZE_MAX)
{
    const std::string q = dreambook::cp1251::Lower(query);
    std::vector<std::uint32_t> out;
    if (q.empty())
        return out;
    for (std::uint32_t i = 0; i < dictionary.masterList.size() && i < end; ++i)
        if (lowered[i].find(q) != std::string::npos ||
            dictionary.masterList[i].find(q) != std::string_view::npos)
            out.push_back(i);
    return out;
}

} // namespace brute_force
