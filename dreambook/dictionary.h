// The dream dictionary: the entries in table order, the master keyword list
// (the same keywords sorted by unsigned byte value) with, for each position,
// the entry it names, and the letter scan ranges of that list. The built-in
// dictionary is generated at build time from data/; tests make their own
// through DictionaryBuilder. All strings are Windows-1251 bytes.
//
// Keywords and texts are kept as two blocks of bytes, each string addressed by
// 32-bit offsets and laid out in master-list order, so a built-in dictionary is
// constant data with no pointer per entry (nothing to relocate when the
// program loads), and a search can scan a run of positions in one pass. The
// generated tables keep the blocks as arrays of words (WordBytes).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dreambook {

// A random-access iterator over anything with operator[](std::size_t) that
// gives its elements by value.
template <class List, class Value> class IndexIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using reference = Value;
    struct pointer {
        Value value;
        const Value* operator->() const { return &value; }
    };

    constexpr IndexIterator() = default;
    constexpr IndexIterator(const List* list, std::size_t i) : list_(list), i_(i) {}
    constexpr Value operator*() const { return (*list_)[i_]; }
    constexpr pointer operator->() const { return {**this}; }
    constexpr Value operator[](difference_type n) const { return *(*this + n); }
    constexpr IndexIterator& operator++() { return ++i_, *this; }
    constexpr IndexIterator operator++(int) { return {list_, i_++}; }
    constexpr IndexIterator& operator--() { return --i_, *this; }
    constexpr IndexIterator operator--(int) { return {list_, i_--}; }
    constexpr IndexIterator& operator+=(difference_type n)
    {
        i_ = static_cast<std::size_t>(static_cast<difference_type>(i_) + n);
        return *this;
    }
    constexpr IndexIterator& operator-=(difference_type n) { return *this += -n; }
    friend constexpr IndexIterator operator+(IndexIterator it, difference_type n) { return it += n; }
    friend constexpr IndexIterator operator+(difference_type n, IndexIterator it) { return it += n; }
    friend constexpr IndexIterator operator-(IndexIterator it, difference_type n) { return it -= n; }
    friend constexpr difference_type operator-(const IndexIterator& a, const IndexIterator& b)
    {
        return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend constexpr bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.i_ == b.i_; }
    friend constexpr auto operator<=>(const IndexIterator& a, const IndexIterator& b)
    {
        return a.i_ <=> b.i_;
    }

private:
    const List* list_ = nullptr;
    std::size_t i_ = 0;
};

// Strings laid end to end in one block: string i is the bytes from offsets[i]
// to offsets[i + 1]. A random-access range of string_view.
class PackedStrings {
public:
    using Iterator = IndexIterator<PackedStrings, std::string_view>;

    constexpr PackedStrings() = default;
    // `offsets` has one element more than there are strings, the first 0 and
    // the last bytes.size().
    constexpr PackedStrings(std::string_view bytes, std::span<const std::uint32_t> offsets)
        : bytes_(bytes), offsets_(offsets)
    {
    }

    constexpr std::size_t size() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
    constexpr bool empty() const { return size() == 0; }
    constexpr std::string_view operator[](std::size_t i) const
    {
        return {bytes_.data() + offsets_[i], offsets_[i + 1] - offsets_[i]};
    }
    constexpr std::string_view front() const { return (*this)[0]; }
    constexpr std::string_view back() const { return (*this)[size() - 1]; }
    constexpr Iterator begin() const { return {this, 0}; }
    constexpr Iterator end() const { return {this, size()}; }

    // The block and the offsets themselves.
    constexpr std::string_view bytes() const { return bytes_; }
    constexpr std::span<const std::uint32_t> offsets() const { return offsets_; }

private:
    std::string_view bytes_;
    std::span<const std::uint32_t> offsets_;
};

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

// The entries in table (source) order, each read from the two blocks.
class EntryTable {
public:
    using Iterator = IndexIterator<EntryTable, Entry>;

    constexpr EntryTable() = default;
    // masterPosition[i]: the master-list position of table entry i.
    constexpr EntryTable(PackedStrings keywords, PackedStrings texts,
                         std::span<const std::uint32_t> masterPosition)
        : keywords_(keywords), texts_(texts), masterPosition_(masterPosition)
    {
    }
    constexpr std::size_t size() const { return masterPosition_.size(); }
    constexpr bool empty() const { return masterPosition_.empty(); }
    constexpr Entry operator[](std::size_t i) const
    {
        return {keywords_[masterPosition_[i]], texts_[masterPosition_[i]]};
    }
    constexpr Iterator begin() const { return {this, 0}; }
    constexpr Iterator end() const { return {this, size()}; }

private:
    PackedStrings keywords_;
    PackedStrings texts_;
    std::span<const std::uint32_t> masterPosition_;
};

// Non-owning view of a complete dictionary.
struct Dictionary {
    PackedStrings masterList;                   // sorted keywords
    PackedStrings texts;                        // the interpretation at each master-list position
    std::span<const std::uint32_t> masterEntry; // table index of masterList[i]
    EntryTable table;                           // source order
    LetterRuns letterRuns;

    // Table index of the entry with exactly this keyword, or -1.
    std::ptrdiff_t Find(std::string_view keyword) const;
    // The interpretation of the keyword at a master-list position.
    std::string_view TextAt(std::uint32_t masterPosition) const { return texts[masterPosition]; }
};

// The dictionary built into the program.
const Dictionary& BuiltinDictionary();

// A block of `size` bytes that generated tables keep as 64-bit words, eight
// bytes to a word with the first in the lowest byte, viewed in place as the
// bytes they are (so on a little-endian machine only).
inline std::string_view WordBytes(std::span<const std::uint64_t> words, std::size_t size)
{
    static_assert(std::endian::native == std::endian::little, "words hold their bytes lowest first");
    return {reinterpret_cast<const char*>(words.data()), size};
}

// Derived tables for a list of entries: the sorted positions and the runs.
struct DictionaryIndex {
    std::vector<std::uint32_t> masterEntry; // table index at each sorted position
    LetterRuns letterRuns;
};
// Keywords must be unique.
DictionaryIndex BuildIndex(std::span<const Entry> table);

// Everything a Dictionary views, owned: the two blocks in master-list order
// with their offsets, and the index. The dictionary compiler writes these out
// as constant tables; DictionaryBuilder keeps them in memory.
struct PackedDictionary {
    std::string keywordBytes;
    std::vector<std::uint32_t> keywordOffsets;
    std::string textBytes;
    std::vector<std::uint32_t> textOffsets;
    std::vector<std::uint32_t> masterEntry;    // table index at each master-list position
    std::vector<std::uint32_t> masterPosition; // master-list position of each table entry
    LetterRuns letterRuns;
};
// Keywords must be unique, and all keywords and all texts together must each
// stay under 4 GiB.
PackedDictionary Pack(std::span<const Entry> table);

// An owning dictionary made from entries in table order (tests, tools).
class DictionaryBuilder {
public:
    explicit DictionaryBuilder(const std::vector<std::pair<std::string, std::string>>& entries);
    DictionaryBuilder(const DictionaryBuilder&) = delete;
    DictionaryBuilder& operator=(const DictionaryBuilder&) = delete;
    const Dictionary& dictionary() const { return dictionary_; }

private:
    PackedDictionary packed_;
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
