// The one place tests and fuzz targets read the search cache: how many
// positions it holds and the text at one. Everything else about its layout
// stays the search's own. CacheFault checks the cache's invariant.
#pragma once

#include "dreambook/cp1251.h"
#include "dreambook/dictionary.h"
#include "dreambook/search.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace testing_cache {

using Cache = std::remove_reference_t<decltype(dreambook::InterpretationCache)>;

inline std::size_t CachedCount(const Cache& cache)
{
    return cache.size();
}
inline std::string_view CachedText(const Cache& cache, std::size_t position)
{
    return cache[position];
}
// Empties the cache, as a new run of the program finds it.
inline void ResetCache(Cache& cache, bool& built)
{
    cache.clear();
    built = false;
}

// What the cache must hold at each master-list position: the lower-cased
// text as the lookup gives it.
inline std::vector<std::string> ExpectedTexts(const dreambook::Dictionary& dictionary)
{
    std::vector<std::string> texts;
    texts.reserve(dictionary.masterList.size());
    for (std::uint32_t i = 0; i < dictionary.masterList.size(); ++i)
        texts.push_back(
            dreambook::cp1251::Lower(dictionary.TextAt(i).substr(0, dreambook::kInterpretBufferSize - 1)));
    return texts;
}

// Empty when the cache holds exactly one lowered text per position, in order,
// and is flagged built exactly when it is complete; otherwise what is wrong.
// Texts before `from` are taken as checked already.
inline std::string CacheFault(const Cache& cache, bool built, const std::vector<std::string>& lowered,
                              std::size_t from = 0)
{
    const std::size_t count = CachedCount(cache);
    if (count > lowered.size())
        return "the cache holds " + std::to_string(count) + " texts for " + std::to_string(lowered.size()) +
               " positions";
    for (std::size_t i = from; i < count; ++i)
        if (CachedText(cache, i) != lowered[i])
            return "position " + std::to_string(i) + " holds another text";
    if (built != (count == lowered.size()))
        return built ? "flagged built with " + std::to_string(count) + " of " +
                           std::to_string(lowered.size()) + " texts"
                     : "complete but not flagged built";
    return {};
}

} // namespace testing_cache
