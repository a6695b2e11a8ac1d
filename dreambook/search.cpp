// Full-text search; see search.h.
#include "search.h"

#include "abort.h"
#include "cp1251.h"

#include <cstring>

namespace dreambook {

std::vector<std::string> InterpretationCache;
bool CacheBuilt = false;

namespace {

bool Contains(std::string_view haystack, std::string_view needle)
{
#if defined(__GLIBC__)
    return haystack.size() >= needle.size() &&
           ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
#else
    return haystack.find(needle) != std::string_view::npos;
#endif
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

FullTextSearch::FullTextSearch(const Dictionary& dictionary, std::vector<std::string>& cache, bool& cacheBuilt)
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
    const std::string query = cp1251::Lower(window.SearchText());
    if (query.empty())
        Abort();

    const auto count = static_cast<std::uint32_t>(dictionary_.masterList.size());
    const bool cached = cacheBuilt_;
    const std::uint32_t yieldEvery = cached ? kCachedPassYield : kFirstPassYield;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i % yieldEvery == 0 && !Yield(window, i))
            return; // what was cached so far stays
        if (!listing_ && cacheBuilt_)
            break; // nothing left to list or to cache
        const bool uncached = i >= cache_.size();
        std::string fresh;
        if (uncached) {
            const std::string_view text = lookup_(i);
            fresh.resize(text.size());
            cp1251::LowerCopy(text.data(), text.size(), fresh.data());
        }
        const std::string_view lowered = uncached ? std::string_view(fresh) : std::string_view(cache_[i]);
        if (listing_ && (Contains(lowered, query) || Contains(dictionary_.masterList[i], query)))
            window.AddResult(i);
        if (uncached)
            cache_.push_back(std::move(fresh));
    }
    if (cache_.size() == count)
        cacheBuilt_ = true;
    window.SetProgress(0);
}

} // namespace dreambook
