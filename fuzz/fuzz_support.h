// What the fuzz targets share: reading choices from the fuzzer's bytes, a
// failed check that stops the run where libFuzzer can see it, and random
// dictionaries for the filter and search targets.
#pragma once

#include "dreambook/dictionary.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzzing {

// A property did not hold: say which and end the run as a crash.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.c_str());
    std::abort();
}
#define FUZZ_CHECK(condition, ...)                                                                           \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::fuzzing::Fail(#condition __VA_OPT__(, ) __VA_ARGS__);                                          \
    } while (false)

// The fuzzer's bytes as a stream of choices; past the end every choice is 0.
// A stream made from a seed instead never ends: a few input bytes then stand
// for a large dictionary.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit Bytes(std::uint64_t seed) : data_(nullptr), size_(SIZE_MAX), random_(seed) {}

    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte()
    {
        if (!data_)
            return static_cast<std::uint8_t>(random_() >> 56);
        return pos_ < size_ ? data_[pos_++] : 0;
    }
    std::uint64_t Seed()
    {
        std::uint64_t seed = 0;
        for (int i = 0; i < 8; ++i)
            seed = seed << 8 | Byte();
        return seed;
    }
    // A number in [0, n), n > 0.
    std::size_t Below(std::size_t n)
    {
        std::size_t v = Byte();
        if (n > 256)
            v = v << 8 | Byte();
        return v % n;
    }
    // True one time in `outOf`; never once the input is used up.
    bool Chance(unsigned outOf) { return !Empty() && Below(outOf) == 0; }
    // Up to `max` bytes taken from `alphabet`.
    std::string From(std::string_view alphabet, std::size_t max)
    {
        std::string s(Below(max + 1), '\0');
        for (char& c : s)
            c = alphabet[Below(alphabet.size())];
        return s;
    }
    // Up to `max` raw bytes.
    std::string Raw(std::size_t max)
    {
        std::string s(Below(max + 1), '\0');
        for (char& c : s)
            c = static_cast<char>(Byte());
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::mt19937_64 random_;
};

// Small alphabets make prefixes, substrings and equal keywords common. Both
// hold lower- and upper-case letters of both scripts, digits and spaces.
inline constexpr std::string_view kKeywordBytes = "\xE0\xE1\xE2\xFF\xC0\xB8\xA8 ,(-09az";
inline constexpr std::string_view kTextBytes = "\xE0\xE1\xE2\xFF\xC0\xC1\xDF\xB8\xA8\x98 .\t\nazAZ0";

// Entries with unique, non-empty keywords without NUL (as the compiler makes
// them) and short texts; now and then one text is past what a lookup copies.
// Either spelled out by the input or, for large dictionaries, grown from a
// seed it gives.
inline std::vector<std::pair<std::string, std::string>> RandomEntries(Bytes& input, std::size_t maxEntries)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::set<std::string> keywords;
    const std::size_t count = input.Below(maxEntries + 1);
    const bool hugeText = input.Chance(16);
    const bool grown = input.Chance(2);
    Bytes seeded(grown ? input.Seed() : 0);
    Bytes& in = grown ? seeded : input;
    for (std::size_t i = 0; i < count && !in.Empty(); ++i) {
        std::string keyword = in.From(kKeywordBytes, 6);
        if (keyword.empty() || !keywords.insert(keyword).second)
            continue;
        entries.emplace_back(std::move(keyword), in.From(kTextBytes, 12));
    }
    if (hugeText && !entries.empty())
        entries.front().second.assign(dreambook::kInterpretBufferSize + 7, '\xC0');
    return entries;
}

} // namespace fuzzing
