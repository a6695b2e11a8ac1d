// Full-text search: every keyword whose lower-cased interpretation, or whose
// keyword, holds the query (lowered, «ё» read as «е») as a byte substring, in
// master-list order.
//
// The first search of a run looks up each keyword's text, lower-cases it and
// appends it to InterpretationCache while testing it, yielding to the window
// every 200 positions; later searches scan the cache only, yielding every 100.
// CacheBuilt turns true once every position is cached.
//
// The cache is one buffer of lowered texts laid end to end, so the positions
// between two yields are scanned with one substring pass (ByteSearcher) over
// their texts, and one over their keywords, that skips to the next position
// after each hit; what they match reaches the window in one AddResults call
// before the yield.
//
// The places a search matched in a text (to be marked when the text is
// shown) come from MatchSpans, with the query of the search whose results
// the list shows (ListedQuery).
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
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dreambook {

// Lower-cased texts laid end to end in one buffer: element i is the bytes
// from offset i to offset i + 1. Appending never allocates per element.
class LoweredTexts {
public:
    std::size_t size() const { return offsets_.size() - 1; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t i) const { return View()[i]; }
    void clear();
    // Makes room for this many more bytes without moving the buffer again.
    void Reserve(std::size_t moreBytes);
    // Appends the lower-cased copy of `text` as the next element.
    void AppendLowered(std::string_view text);
    // Every element, viewed in place (valid until the next append or clear).
    PackedStrings View() const { return {{bytes_.get(), offsets_.back()}, offsets_}; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::vector<std::uint32_t> offsets_{0};
};

// The process-wide cache: element i is the lower-cased interpretation of the
// keyword at master-list position i. Created empty before the application
// starts, released at exit.
extern LoweredTexts InterpretationCache;
extern bool CacheBuilt;

// A run of bytes in a text.
struct TextSpan {
    std::size_t from = 0;
    std::size_t length = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Where the search finds `loweredQuery` (as the search lowers a query) in
// `text`: the text lowered as the search lowers it, the query held at every
// position it starts at, overlapping ones included, since a text "contains"
// the query at each. The bytes inside any such place, in maximal runs, in
// order. Nothing for an empty query.
std::vector<TextSpan> MatchSpans(std::string_view text, std::string_view loweredQuery);

class SearchWindow {
public:
    virtual ~SearchWindow() = default;
    virtual std::string SearchText() const = 0; // Windows-1251
    virtual void SetProgress(int position) = 0;
    virtual void ClearResults() = 0;
    virtual void AddResult(std::uint32_t masterPosition) = 0;
    // The matches found between two yields, in order; by default one by one.
    virtual void AddResults(std::span<const std::uint32_t> masterPositions)
    {
        for (const std::uint32_t p : masterPositions)
            AddResult(p);
    }
    virtual void ProcessMessages() = 0;
};

class FullTextSearch {
public:
    // The text of the keyword at a master-list position, as InterpretDream
    // gives it. Replaceable to count lookups in tests.
    using Lookup = std::function<std::string_view(std::uint32_t masterPosition)>;

    FullTextSearch(const Dictionary& dictionary, LoweredTexts& cache, bool& cacheBuilt);
    // The default lookup reads through this object: a copy would read
    // through the original.
    FullTextSearch(const FullTextSearch&) = delete;
    FullTextSearch& operator=(const FullTextSearch&) = delete;

    // Runs a search, or, while one runs, makes this the next one to run.
    // Throws EAbort (after clearing the list) for an empty query.
    void Run(SearchWindow& window);
    void ResultListRebuilt()
    {
        listing_ = false;
        listedQuery_.clear();
    }
    void Cancel() { cancelled_ = true; }
    bool Running() const { return running_; }
    // The lowered query of the search whose matches the result list shows;
    // empty while the list is the filter's (or the query was empty).
    const std::string& ListedQuery() const { return listedQuery_; }
    // After Run: the last pass listed everything it found (the filter did
    // not rebuild the list meanwhile, and the window did not close).
    bool Listed() const { return listing_ && !cancelled_; }

    void SetLookup(Lookup lookup) { lookup_ = std::move(lookup); }

    static constexpr std::uint32_t kFirstPassYield = 200;
    static constexpr std::uint32_t kCachedPassYield = 100;

private:
    void RunOnce(SearchWindow& window);
    // Yields; false when this pass must end.
    bool Yield(SearchWindow& window, std::uint32_t position);

    const Dictionary& dictionary_;
    LoweredTexts& cache_;
    bool& cacheBuilt_;
    Lookup lookup_;
    bool running_ = false;
    bool pending_ = false;
    bool cancelled_ = false;
    bool listing_ = true;
    std::string listedQuery_;
};

} // namespace dreambook
