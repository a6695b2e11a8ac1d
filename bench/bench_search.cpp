// The full-text search's core, built once per dictionary (bench_search for the
// real one, bench_search_5000 and bench_search_50000 for synthetic ones): the
// first search (which fills the cache) and a search from the cache, each
// beside the floor, one memmem pass over the same bytes laid end to end (every
// lowered text, then every keyword) that finds every occurrence. Each
// iteration times the floor and the search back to back; "ratio" is the
// median of their ratios, which holds up when other work shares the machine.
// Pass/ measures that pass alone, with the system's memmem and with the
// program's own search that stands in for it where the system has none.
#include "bench_support.h"
#include "dreambook/byte_search.h"
#include "dreambook/cp1251.h"
#include "dreambook/search.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace dreambook;
using bench::Median;
using bench::NullWindow;

namespace {

const std::string kMoney = "\xE4\xE5\xED\xFC\xE3\xE8"; // "деньги", in few texts
const std::string kDream = "\xF1\xEE\xED";             // "сон", in about a fifth

const std::string& LaidEndToEnd()
{
    static const std::string bytes = [] {
        const Dictionary& d = BuiltinDictionary();
        std::string all;
        for (std::uint32_t i = 0; i < d.masterList.size(); ++i)
            all += cp1251::Lower(d.TextAt(i));
        for (std::uint32_t i = 0; i < d.masterList.size(); ++i)
            all += d.masterList[i];
        return all;
    }();
    return bytes;
}

enum class Searcher { System, Portable };

std::size_t Pass(const std::string& bytes, const std::string& query, Searcher which = Searcher::System)
{
    const ByteSearcher searcher(query);
    std::size_t hits = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (const char* hit =
               which == Searcher::System ? searcher.Find(p, end) : searcher.FindPortable(p, end)) {
        ++hits;
        p = hit + 1;
    }
    return hits;
}

template <class Fn> double Ms(Fn&& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Report(benchmark::State& state, const std::vector<double>& search, const std::vector<double>& floor,
            std::size_t found)
{
    std::vector<double> ratio;
    for (std::size_t i = 0; i < search.size(); ++i)
        ratio.push_back(search[i] / floor[i]);
    state.counters["found"] = static_cast<double>(found);
    state.counters["search_ms"] = Median(search);
    state.counters["memmem_ms"] = Median(floor);
    state.counters["ratio"] = Median(ratio);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LaidEndToEnd().size()));
}

void BM_FirstSearch(benchmark::State& state, const std::string* query)
{
    const std::string& bytes = LaidEndToEnd();
    NullWindow w;
    w.query = *query;
    std::vector<double> search, floor;
    for (auto _ : state) {
        std::size_t hits = 0;
        floor.push_back(Ms([&] { hits = Pass(bytes, *query); }));
        benchmark::DoNotOptimize(hits);
        decltype(InterpretationCache) cache;
        bool built = false;
        FullTextSearch s(BuiltinDictionary(), cache, built);
        search.push_back(Ms([&] { s.Run(w); }));
        state.SetIterationTime(search.back() / 1000);
    }
    Report(state, search, floor, w.found);
}

void BM_CachedSearch(benchmark::State& state, const std::string* query)
{
    const std::string& bytes = LaidEndToEnd();
    NullWindow w;
    w.query = *query;
    decltype(InterpretationCache) cache;
    bool built = false;
    FullTextSearch s(BuiltinDictionary(), cache, built);
    s.Run(w);
    std::vector<double> search, floor;
    for (auto _ : state) {
        std::size_t hits = 0;
        floor.push_back(Ms([&] { hits = Pass(bytes, *query); }));
        benchmark::DoNotOptimize(hits);
        search.push_back(Ms([&] { s.Run(w); }));
        state.SetIterationTime(search.back() / 1000);
    }
    Report(state, search, floor, w.found);
}

void BM_Pass(benchmark::State& state, const std::string* query, Searcher which)
{
    const std::string& bytes = LaidEndToEnd();
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = Pass(bytes, *query, which);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["found"] = static_cast<double>(hits);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(BM_Pass, system_money, &kMoney, Searcher::System)->Name("Pass/system/money");
BENCHMARK_CAPTURE(BM_Pass, portable_money, &kMoney, Searcher::Portable)->Name("Pass/portable/money");
BENCHMARK_CAPTURE(BM_Pass, system_dream, &kDream, Searcher::System)->Name("Pass/system/dream");
BENCHMARK_CAPTURE(BM_Pass, portable_dream, &kDream, Searcher::Portable)->Name("Pass/portable/dream");
BENCHMARK_CAPTURE(BM_FirstSearch, money, &kMoney)
    ->Name("Search/first/money")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CachedSearch, money, &kMoney)
    ->Name("Search/cached/money")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSearch, dream, &kDream)
    ->Name("Search/first/dream")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CachedSearch, dream, &kDream)
    ->Name("Search/cached/dream")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
