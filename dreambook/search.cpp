// Full-text search; see search.h.
#include "search.h"

#include "abort.h"
#include "byte_search.h"
#include "cp1251.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace dreambook {

LoweredTexts InterpretationCache;
bool CacheBuilt = false;

void LoweredTexts::clear()
{
    bytes_.reset();
    capacity_ = 0;
    offsets_.assign(1, 0);
}

void LoweredTexts::Reserve(std::size_t moreBytes)
{
    const std::size_t used = offsets_.back();
    if (capacity_ - used >= moreBytes)
        return;
    const std::size_t wanted = std::max(used + moreBytes, capacity_ + capacity_ / 2);
    auto grown = std::make_unique_for_overwrite<char[]>(wanted);
    if (used > 0)
        std::memcpy(grown.get(), bytes_.get(), used);
    bytes_ = std::move(grown);
    capacity_ = wanted;
}

namespace {

// How the search lowers a text it looks through.
void LowerForSearch(std::string_view text, char* out)
{
    cp1251::LowerCopy(text.data(), text.size(), out);
}

} // namespace

void LoweredTexts::AppendLowered(std::string_view text)
{
    const std::size_t used = offsets_.back();
    if (text.size() > UINT32_MAX - used)
        throw std::length_error("search cache too large for 32-bit offsets");
    Reserve(text.size());
    LowerForSearch(text, bytes_.get() + used);
    offsets_.push_back(static_cast<std::uint32_t>(used + text.size()));
}

std::vector<TextSpan> MatchSpans(std::string_view text, std::string_view loweredQuery)
{
    std::vector<TextSpan> spans;
    if (loweredQuery.empty() || loweredQuery.size() > text.size())
        return spans;
    std::string lowered(text.size(), '\0');
    LowerForSearch(text, lowered.data());
    const ByteSearcher searcher(loweredQuery);
    const char* const base = lowered.data();
    const char* const end = base + lowered.size();
    std::size_t pos = 0;
    while (lowered.size() - pos >= loweredQuery.size()) {
        const char* hit = searcher.Find(base + pos, end);
        if (!hit)
            break;
        const auto at = static_cast<std::size_t>(hit - base);
        const std::size_t after = at + loweredQuery.size();
        if (!spans.empty() && at <= spans.back().from + spans.back().length)
            spans.back().length = after - spans.back().from; // overlaps or touches the run before
        else
            spans.push_back({at, loweredQuery.size()});
        pos = at + 1; // a place may start inside the one before
    }
    return spans;
}

namespace {

// Appends to `out`, in order, each of the strings [from, to) of `list` that
// holds the needle: one pass of the searcher over their bytes, which after a
// hit goes on at the start of the next string. A hit that runs over the end
// of its string is no match, and no later hit in that string could be one.
void FindIn(const PackedStrings& list, std::uint32_t from, std::uint32_t to, const ByteSearcher& needle,
            std::vector<std::uint32_t>& out)
{
    const char* const base = list.bytes().data();
    const std::span<const std::uint32_t> offsets = list.offsets();
    std::size_t pos = offsets[from];
    const std::size_t limit = offsets[to];
    std::uint32_t i = from;
    while (limit - pos >= needle.size()) {
        const char* hit = needle.Find(base + pos, base + limit);
        if (!hit)
            return;
        const auto at = static_cast<std::size_t>(hit - base);
        while (offsets[i + 1] <= at) // the string the hit starts in
            ++i;
        if (at + needle.size() <= offsets[i + 1])
            out.push_back(i);
        pos = offsets[i + 1];
        ++i;
    }
}

class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

FullTextSearch::FullTextSearch(const Dictionary& dictionary, LoweredTexts& cache, bool& cacheBuilt)
    : dictionary_(dictionary), cache_(cache), cacheBuilt_(cacheBuilt)
{
    lookup_ = [this](std::uint32_t position) {
        return dictionary_.TextAt(position).substr(0, kInterpretBufferSize - 1);
    };
}

void FullTextSearch::Run(SearchWindow& window)
{
    if (running_) {
        pending_ = true; // the running pass gives way at its next yield
        return;
    }
    RunningFlag running(running_);
    cancelled_ = false;
    do {
        pending_ = false;
        RunOnce(window);
    } while (pending_ && !cancelled_);
}

bool FullTextSearch::Yield(SearchWindow& window, std::uint32_t position)
{
    window.ProcessMessages();
    if (cancelled_ || pending_)
        return false;
    window.SetProgress(static_cast<int>(position));
    return true;
}

void FullTextSearch::RunOnce(SearchWindow& window)
{
    listing_ = true;
    window.SetProgress(0);
    window.ClearResults();
    const std::string query = cp1251::LowerTyped(window.SearchText());
    listedQuery_ = query;
    if (query.empty())
        Abort();
    const ByteSearcher needle(query);

    const auto count = static_cast<std::uint32_t>(dictionary_.masterList.size());
    const bool cached = cacheBuilt_;
    const std::uint32_t yieldEvery = cached ? kCachedPassYield : kFirstPassYield;
    if (cache_.size() < count) // the first pass fills the buffer without moving it again
        cache_.Reserve(dictionary_.texts.bytes().size() - dictionary_.texts.offsets()[cache_.size()]);
    std::vector<std::uint32_t> inTexts, inKeywords, found;
    // The positions between two yields are tested together, then listed at once.
    for (std::uint32_t from = 0; from < count; from += yieldEvery) {
        if (!Yield(window, from))
            return; // what was cached so far stays
        if (!listing_ && cacheBuilt_)
            break; // nothing left to list or to cache
        const std::uint32_t to = std::min(count, from + yieldEvery);
        for (auto i = static_cast<std::uint32_t>(cache_.size()); i < to; ++i)
            cache_.AppendLowered(lookup_(i));
        if (!listing_)
            continue;
        inTexts.clear();
        inKeywords.clear();
        FindIn(cache_.View(), from, to, needle, inTexts);
        FindIn(dictionary_.masterList, from, to, needle, inKeywords);
        const std::vector<std::uint32_t>* matches = &inTexts;
        if (!inKeywords.empty()) {
            found.clear();
            std::set_union(inTexts.begin(), inTexts.end(), inKeywords.begin(), inKeywords.end(),
                           std::back_inserter(found));
            matches = &found;
        }
        if (!matches->empty())
            window.AddResults(*matches);
    }
    if (cache_.size() == count)
        cacheBuilt_ = true;
    window.SetProgress(0);
}

} // namespace dreambook
