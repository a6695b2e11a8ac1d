// Core speed: lookup of every keyword (index beside the table-order scan the
// lookup replaces), the filter pass per letter and for the empty filter, and
// lower-casing beside a memcpy of the same bytes.
#include "dreambook/abort.h"
#include "dreambook/cp1251.h"
#include "dreambook/filter.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace dreambook;

namespace {

// The plain lookup: walk the table in order.
char* InterpretByScan(const char* key, InterpretBuffer& out)
{
    // Zeroed first, so a miss returns an empty string and a copied text is NUL-terminated.
    std::memset(out, 0, kInterpretBufferSize);
    for (const Entry& e : BuiltinDictionary().table)
        if (e.keyword == key) {
            // At most the buffer size less one byte is copied, keeping the last zero as the
            // terminator.
            std::memcpy(out, e.text.data(), std::min(e.text.size(), kInterpretBufferSize - 1));
            break;
        }
    return out;
}

std::vector<std::string> Keywords()
{
    const auto& list = BuiltinDictionary().masterList;
    return {list.begin(), list.end()};
}

template <char* (*Lookup)(const char*, InterpretBuffer&)> void BM_LookupEveryKeyword(benchmark::State& state)
{
    const auto keys = Keywords();
    // Static, one per lookup variant, reused for every key.
    static InterpretBuffer buffer;
    for (auto _ : state) {
        for (const auto& k : keys)
            benchmark::DoNotOptimize(Lookup(k.c_str(), buffer));
        benchmark::ClobberMemory(); // the copies into the buffer count as read
    }
    // Items are keywords looked up: iterations times the keyword count.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}
BENCHMARK(BM_LookupEveryKeyword<InterpretDream>)->Name("Lookup/index");
BENCHMARK(BM_LookupEveryKeyword<InterpretByScan>)->Name("Lookup/table_scan");

// A filter window that keeps no rows, only their count, so the pass is timed without a list.
class CountingWindow final : public FilterWindow {
public:
    std::string filter;
    std::string lowered;
    std::size_t count = 0;
    std::string FilterText() const override { return filter; }
    void SetLoweredFilter(const std::string& t) override { lowered = t; }
    std::string LoweredFilter() const override { return lowered; }
    void AssignWholeMasterList() override { count = BuiltinDictionary().masterList.size(); }
    void BeginResultUpdate() override {}
    void ClearResults() override { count = 0; }
    void AddResult(std::uint32_t) override { ++count; }
    void EndResultUpdate() override {}
};

void BM_FilterPass(benchmark::State& state)
{
    CountingWindow w;
    const int letter = static_cast<int>(state.range(0));
    // Argument 0 means the empty filter; any other argument is a single-byte filter holding that
    // byte.
    w.filter = letter ? std::string(1, static_cast<char>(letter)) : std::string();
    for (auto _ : state) {
        // An EAbort out of the pass is swallowed, so the loop goes on.
        try {
            RunFilterPass(w, BuiltinDictionary());
        } catch (const EAbort&) {
        }
        benchmark::DoNotOptimize(w.count);
    }
    // The count left by the last pass.
    state.counters["keywords"] = static_cast<double>(w.count);
}
BENCHMARK(BM_FilterPass)->Name("FilterPass/empty")->Arg(0);
// One run per byte value from 0xE0 to 0xFF, 32 in all.
BENCHMARK(BM_FilterPass)->Name("FilterPass/letter")->DenseRange(0xE0, 0xFF);

// Every text in table order, the input for both the lowering and the memcpy runs, so they handle
// the same bytes.
std::string AllText()
{
    std::string all;
    for (const Entry& e : BuiltinDictionary().table)
        all += e.text;
    return all;
}

void BM_Lower(benchmark::State& state)
{
    const std::string text = AllText();
    // Sized ahead, since LowerCopy writes text.size() bytes into it.
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        cp1251::LowerCopy(text.data(), text.size(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory(); // the lowered bytes count as read
    }
    // Bytes per second, to compare directly with the memcpy figure.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Lower)->Name("Text/lower");

void BM_Memcpy(benchmark::State& state)
{
    const std::string text = AllText();
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(out.data(), text.data(), text.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory(); // the copied bytes count as read
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Memcpy)->Name("Text/memcpy");

} // namespace

// Defines main, which runs every benchmark registered above.
BENCHMARK_MAIN();
