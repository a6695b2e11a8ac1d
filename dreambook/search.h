// Full-text search: every keyword whose lower-cased interpretation, or whose
// keyword, holds the query as a byte substring, in master-list order.
//
// The first search of a run looks up each keyword's text, lower-cases it and
// appends it to InterpretationCache while testing it, yielding to the window
// every 200 positions; later searches scan the cache only, yielding every 100.
// CacheBuilt turns true once every position is cached.
//
// What may happen during a yield is handled here:
//  - a new search request never runs nested: the running pass ends at its
//    next yield (keeping what it cached) and the newest request runs next,
//    resuming the cache at the first uncached position;
//  - when the filter rebuilds the result list, this pass stops listing (it may
//    go on filling the cache);
//  - when the window closes, the pass ends at its next yield.
#pragma once

#include "dictionary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dreambook {

// The process-wide cache: element i is the lower-cased interpretation of the
// keyword at master-list position i. Created empty before the application
// starts, released at exit.
extern std::vector<std::string> InterpretationCache;
extern bool CacheBuilt;

class SearchWindow {
public:
    virtual ~SearchWindow() = default;
    virtual std::string SearchText() const = 0; // Windows-1251
    virtual void SetProgress(int position) = 0;
    virtual void ClearResults() = 0;
    virtual void AddResult(std::uint32_t masterPosition) = 0;
    virtual void ProcessMessages() = 0;
};

class FullTextSearch {
public:
    // The text of the keyword at a master-list position, as InterpretDream
    // gives it. Replaceable to count lookups in tests.
    using Lookup = std::function<std::string_view(std::uint32_t masterPosition)>;

    FullTextSearch(const Dictionary& dictionary, std::vector<std::string>& cache, bool& cacheBuilt);

    // Runs a search, or, while one runs, makes this the next one to run.
    // Throws EAbort (after clearing the list) for an empty query.
    void Run(SearchWindow& window);
    void ResultListRebuilt() { listing_ = false; }
    void Cancel() { cancelled_ = true; }
    bool Running() const { return running_; }

    void SetLookup(Lookup lookup) { lookup_ = std::move(lookup); }

    static constexpr std::uint32_t kFirstPassYield = 200;
    static constexpr std::uint32_t kCachedPassYield = 100;

private:
    void RunOnce(SearchWindow& window);
    // Yields; false when this pass must end.
    bool Yield(SearchWindow& window, std::uint32_t position);

    const Dictionary& dictionary_;
    std::vector<std::string>& cache_;
    bool& cacheBuilt_;
    Lookup lookup_;
    bool running_ = false;
    bool pending_ = false;
    bool cancelled_ = false;
    bool listing_ = true;
};

} // namespace dreambook
