// The dream dictionary: the entries in table order, the master keyword list
// (the same keywords sorted by unsigned byte value) with, for each position,
// the entry it names, and the letter scan ranges of that list. The built-in
// dictionary is generated at build time from data/; tests make their own
// through DictionaryBuilder. All strings are Windows-1251 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dreambook {

// One entry: its keyword and its interpretation text (its lines joined, each
// ending with LF).
struct Entry {
    std::string_view keyword;
    std::string_view text;
};

// A half-open range [from, to) of master-list positions.
struct ScanRange {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    friend bool operator==(const ScanRange&, const ScanRange&) = default;
};

// The scan range of every initial letter а..я (bytes 0xE0..0xFF). A letter
// that begins no keyword, and any first byte outside the table, scans the
// whole master list.
struct LetterRuns {
    static constexpr unsigned char kFirstLetter = 0xE0;
    std::array<ScanRange, 32> letters{};
    std::uint32_t size = 0; // length of the master list

    constexpr ScanRange For(unsigned char firstByte) const
    {
        if (firstByte >= kFirstLetter)
            return letters[firstByte - kFirstLetter];
        return {0, size};
    }
};

// Non-owning view of a complete dictionary.
struct Dictionary {
    std::span<const Entry> table;                  // source order
    std::span<const std::string_view> masterList;  // sorted keywords
    std::span<const std::uint32_t> masterEntry;    // table index of masterList[i]
    LetterRuns letterRuns;

    // Table index of the entry with exactly this keyword, or -1.
    std::ptrdiff_t Find(std::string_view keyword) const;
    // The interpretation of the keyword at a master-list position.
    std::string_view TextAt(std::uint32_t masterPosition) const { return table[masterEntry[masterPosition]].text; }
};

// The dictionary built into the program.
const Dictionary& BuiltinDictionary();

// Derived tables for a list of entries: the sorted positions and the runs.
struct DictionaryIndex {
    std::vector<std::uint32_t> masterEntry; // table index at each sorted position
    LetterRuns letterRuns;
};
// Keywords must be unique.
DictionaryIndex BuildIndex(std::span<const Entry> table);

// An owning dictionary made from entries in table order (tests, tools).
class DictionaryBuilder {
public:
    explicit DictionaryBuilder(std::vector<std::pair<std::string, std::string>> entries);
    const Dictionary& dictionary() const { return dictionary_; }

private:
    std::vector<std::pair<std::string, std::string>> storage_;
    std::vector<Entry> table_;
    std::vector<std::string_view> master_;
    DictionaryIndex index_;
    Dictionary dictionary_;
};

// The size of the buffer every caller of InterpretDream supplies.
inline constexpr std::size_t kInterpretBufferSize = 32000;
using InterpretBuffer = char[kInterpretBufferSize];

// Fills `out` with zero bytes, then copies the interpretation of the entry whose
// keyword equals `key` exactly (whole string, case-sensitive) into it. No entry:
// the empty text. At most kInterpretBufferSize - 1 bytes are copied, so the
// result is always NUL-terminated. Returns `out`.
char* InterpretDream(const char* key, InterpretBuffer& out);
char* InterpretDream(const Dictionary& dictionary, const char* key, InterpretBuffer& out);

} // namespace dreambook
