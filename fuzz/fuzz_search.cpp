// Fuzz target: the full-text search on random dictionaries, against a brute
// force. The input scripts what happens inside the search's yields (a new
// query and request, a filter rebuild of the list, the window closing) and
// between searches. At every yield and after every search the cache holds one
// lowered text per position in order, flagged built exactly when complete;
// each text is looked up once in the whole run; and the list holds exactly
// what the last action that wrote it should leave there.
#include "fuzz_support.h"

#include "brute_force.h"
#include "cache_view.h"

#include "dreambook/abort.h"
#include "dreambook/search.h"

#include <cstring>

using dreambook::FullTextSearch;

namespace {

struct Model {
    const dreambook::Dictionary& dictionary;
    std::vector<std::string> lowered; // what each position's cached text must be

    // Positions before `end` whose lowered text or keyword holds the query.
    std::vector<std::uint32_t> Matches(const std::string& query, std::uint32_t end) const
    {
        return brute_force::SearchMatches(dictionary, lowered, query, end);
    }
};

// One pass of the search, as the window saw it start.
struct Pass {
    std::string query;
    bool cached = false; // the cache was complete when it began
    int yields = 0;
    long endsAt = -1;     // the position of the yield where it was told to end
    bool rebuilt = false; // the filter took the list over during it
    std::vector<std::uint32_t> rebuiltList;
};

class ScriptedWindow final : public dreambook::SearchWindow {
public:
    ScriptedWindow(fuzzing::Bytes& script, const Model& model,
                   const std::vector<std::pair<std::string, std::string>>& entries)
        : script_(script), model_(model), entries_(entries)
    {
    }

    FullTextSearch* search = nullptr;
    testing_cache::Cache* cache = nullptr;
    bool* built = nullptr;
    std::string query;
    std::vector<std::uint32_t> list;
    int progress = 0;
    std::vector<Pass> passes;
    bool closed = false; // the window closed during this search

    std::string SearchText() const override { return query; }
    void SetProgress(int position) override
    {
        FUZZ_CHECK(position >= 0 &&
                   (position == 0 || static_cast<std::size_t>(position) < model_.lowered.size()));
        progress = position;
    }
    void ClearResults() override
    {
        // Only the search clears the list: a pass begins.
        FUZZ_CHECK(!closed, "a search began after the window closed");
        list.clear();
        Pass pass;
        pass.query = query;
        pass.cached = *built;
        passes.push_back(std::move(pass));
    }
    void AddResult(std::uint32_t position) override
    {
        FUZZ_CHECK(!passes.empty() && !passes.back().rebuilt, "listed after the filter took the list");
        FUZZ_CHECK(list.empty() || list.back() < position, "results out of order");
        list.push_back(position);
    }
    void ProcessMessages() override
    {
        FUZZ_CHECK(depth_ == 0, "the search yielded inside a yield");
        FUZZ_CHECK(search->Running());
        const std::size_t current = passes.size() - 1;
        Pass& pass = passes[current];
        const long position =
            static_cast<long>(pass.yields++) *
            (pass.cached ? FullTextSearch::kCachedPassYield : FullTextSearch::kFirstPassYield);
        CheckCache();
        FUZZ_CHECK(testing_cache::CachedCount(*cache) >= static_cast<std::size_t>(position));
        if (!pass.rebuilt)
            FUZZ_CHECK(list == model_.Matches(pass.query, static_cast<std::uint32_t>(position)),
                       "listed so far");
        ++depth_;
        for (std::size_t n = script_.Below(4) == 0 ? script_.Below(4) : 0; n > 0; --n)
            Act(&passes[current], position);
        --depth_;
    }

    // One thing the user does, inside a yield of `pass` at `position`, or
    // between searches (no pass).
    void Act(Pass* pass, long position = 0)
    {
        switch (script_.Below(pass ? 5 : 4)) {
        case 0:
        case 1:
            query = Query();
            break;
        case 2: // the filter rebuilds the list
            list.clear();
            for (std::size_t n = script_.Below(3); n > 0; --n)
                list.push_back(static_cast<std::uint32_t>(script_.Below(1000)));
            search->ResultListRebuilt();
            if (pass) {
                pass->rebuilt = true;
                pass->rebuiltList = list;
            }
            break;
        case 3: // the window closes
            search->Cancel();
            closed = pass != nullptr;
            if (pass && pass->endsAt < 0)
                pass->endsAt = position;
            break;
        case 4: // Enter or the button, during a search
            search->Run(*this);
            if (pass->endsAt < 0)
                pass->endsAt = position;
            break;
        }
    }

    void CheckCache() const
    {
        const std::string fault = testing_cache::CacheFault(*cache, *built, model_.lowered);
        FUZZ_CHECK(fault.empty(), fault);
    }

    // A query that finds something now and then: part of a keyword or text,
    // maybe in capitals; or a few bytes of the alphabet; or nothing at all.
    std::string Query()
    {
        std::string q;
        if (!entries_.empty() && !script_.Chance(3)) {
            const auto& [keyword, text] = entries_[script_.Below(entries_.size())];
            const std::string& from = script_.Chance(2) ? keyword : text;
            const std::size_t start = script_.Below(from.size() + 1);
            q = from.substr(start, 1 + script_.Below(4));
        } else {
            q = script_.From(fuzzing::kTextBytes, 3);
        }
        if (script_.Chance(3))
            for (char& c : q)
                if (static_cast<unsigned char>(c) >= 0xE0 || (c >= 'a' && c <= 'z'))
                    c = static_cast<char>(c - 0x20);
        return q;
    }

private:
    fuzzing::Bytes& script_;
    const Model& model_;
    const std::vector<std::pair<std::string, std::string>>& entries_;
    int depth_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::Bytes in(data, size);
    const auto entries = fuzzing::RandomEntries(in, 700);
    if (entries.empty())
        return 0; // the compiler builds no empty dictionary
    const dreambook::DictionaryBuilder builder(entries);
    const dreambook::Dictionary& d = builder.dictionary();
    const Model model{d, testing_cache::ExpectedTexts(d)};

    testing_cache::Cache cache;
    bool built = false;
    FullTextSearch search(d, cache, built);
    std::vector<int> lookups(d.masterList.size(), 0);
    search.SetLookup([&](std::uint32_t position) {
        FUZZ_CHECK(position < lookups.size() && ++lookups[position] == 1, "looked up twice");
        FUZZ_CHECK(position == testing_cache::CachedCount(cache), "looked up out of order");
        return d.TextAt(position).substr(0, dreambook::kInterpretBufferSize - 1);
    });
    ScriptedWindow window(in, model, entries);
    window.search = &search;
    window.cache = &cache;
    window.built = &built;

    for (int round = 0; round < 12 && !in.Empty(); ++round) {
        window.query = window.Query();
        // Between searches: the filter or a close now and then.
        while (in.Chance(4))
            window.Act(nullptr);

        window.passes.clear();
        window.closed = false;
        try {
            search.Run(window);
        } catch (const dreambook::EAbort&) {
        }
        FUZZ_CHECK(!search.Running());
        window.CheckCache();
        std::size_t looked = 0;
        for (const int n : lookups)
            looked += static_cast<std::size_t>(n);
        FUZZ_CHECK(looked == testing_cache::CachedCount(cache));
        FUZZ_CHECK(!window.passes.empty());
        const Pass& last = window.passes.back();
        if (brute_force::Typed(last.query).empty()) {
            FUZZ_CHECK(window.list.empty() && window.progress == 0);
        } else if (last.rebuilt) {
            FUZZ_CHECK(window.list == last.rebuiltList, "the search wrote into the filter's list");
        } else if (last.endsAt >= 0) {
            FUZZ_CHECK(window.list == model.Matches(last.query, static_cast<std::uint32_t>(last.endsAt)),
                       "a closed search listed more");
        } else {
            FUZZ_CHECK(window.list ==
                           model.Matches(last.query, static_cast<std::uint32_t>(d.masterList.size())),
                       "search \"" + last.query + "\"");
            FUZZ_CHECK(window.progress == 0);
        }
    }
    return 0;
}
