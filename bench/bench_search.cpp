// The full-text search over the built dictionary: the first search (which
// fills the cache), a search from the cache, and, as the floor, a plain memmem
// scan of the same cached texts and keywords.
#include "dreambook/cp1251.h"
#include "dreambook/search.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace dreambook;

namespace {

// "деньги" in Windows-1251.
const std::string kQuery = "\xE4\xE5\xED\xFC\xE3\xE8";

class NullWindow final : public SearchWindow {
public:
    std::size_t found = 0;
    std::string SearchText() const override { return kQuery; }
    void SetProgress(int) override {}
    void ClearResults() override { found = 0; }
    void AddResult(std::uint32_t) override { ++found; }
    void ProcessMessages() override {}
};

std::size_t TextBytes()
{
    std::size_t n = 0;
    for (const Entry& e : BuiltinDictionary().table)
        n += e.text.size();
    return n;
}

void BM_FirstSearch(benchmark::State& state)
{
    NullWindow w;
    for (auto _ : state) {
        std::vector<std::string> cache;
        bool built = false;
        FullTextSearch search(BuiltinDictionary(), cache, built);
        search.Run(w);
        benchmark::DoNotOptimize(cache.data());
    }
    state.counters["found"] = static_cast<double>(w.found);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextBytes()));
}
BENCHMARK(BM_FirstSearch)->Name("Search/first")->Unit(benchmark::kMicrosecond);

void BM_CachedSearch(benchmark::State& state)
{
    NullWindow w;
    std::vector<std::string> cache;
    bool built = false;
    FullTextSearch search(BuiltinDictionary(), cache, built);
    search.Run(w);
    for (auto _ : state)
        search.Run(w);
    state.counters["found"] = static_cast<double>(w.found);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextBytes()));
}
BENCHMARK(BM_CachedSearch)->Name("Search/cached")->Unit(benchmark::kMicrosecond);

void BM_MemmemScan(benchmark::State& state)
{
    NullWindow w;
    std::vector<std::string> cache;
    bool built = false;
    FullTextSearch(BuiltinDictionary(), cache, built).Run(w);
    const auto& keywords = BuiltinDictionary().masterList;
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (std::size_t i = 0; i < cache.size(); ++i)
            if (memmem(cache[i].data(), cache[i].size(), kQuery.data(), kQuery.size()) ||
                memmem(keywords[i].data(), keywords[i].size(), kQuery.data(), kQuery.size()))
                ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextBytes()));
}
BENCHMARK(BM_MemmemScan)->Name("Search/plain_memmem_scan")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
