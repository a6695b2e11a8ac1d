// What the search and window benchmarks share: the median of a run's
// measurements, and a search window that only counts what it is given.
#pragma once

#include "dreambook/search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Asks for `query` and counts the matches of the last search.
class NullWindow final : public dreambook::SearchWindow {
public:
    std::string query;
    std::size_t found = 0;
    std::string SearchText() const override { return query; }
    void SetProgress(int) override {}
    void ClearResults() override { found = 0; }
    void AddResult(std::uint32_t) override { ++found; }
    void ProcessMessages() override {}
};

} // namespace bench
