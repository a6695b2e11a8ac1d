// Substring search over bytes; see byte_search.h. LUNAVEL_HAVE_MEMMEM is set
// by the build when the C library declares memmem.
//
// The own search is Horspool's, on pairs of bytes instead of single bytes:
// the window moves on by what the pair under its last two bytes allows, and
// a pair that the needle does not hold (most pairs, for a short needle)
// moves it on by the whole needle but one byte. Pairs are told apart by a
// hash of one byte; a collision only makes a move shorter, never wrong. Like
// any Horspool search it can take needle-length steps per byte on
// contrived, repetitive input; the program's texts and queries are not that.
#include "byte_search.h"

#include <cstdint>
#include <cstring>

namespace dreambook {
namespace {

// The hash of the pair of bytes that ends at `last`.
std::size_t PairHash(const char* last)
{
    return (static_cast<unsigned char>(last[-1]) +
            (static_cast<std::size_t>(static_cast<unsigned char>(last[0])) << 3)) &
           0xFF;
}

// A two-byte needle: the last two bytes read, as one number, moved along.
const char* FindPair(const char* begin, std::size_t size, std::string_view needle)
{
    const auto pair = [](char a, char b) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b));
    };
    const std::uint16_t wanted = pair(needle[0], needle[1]);
    std::uint16_t window = static_cast<unsigned char>(begin[0]);
    for (std::size_t i = 1; i < size; ++i) {
        window = static_cast<std::uint16_t>(window << 8 | static_cast<unsigned char>(begin[i]));
        if (window == wanted)
            return begin + i - 1;
    }
    return nullptr;
}

} // namespace

ByteSearcher::ByteSearcher(std::string_view needle) : needle_(needle)
{
    const std::size_t n = needle_.size();
    if (n < 3)
        return;
    const std::size_t last = n - 1;
    for (std::size_t i = 1; i < last; ++i)
        pairEnd_[PairHash(needle_.data() + i)] = i;
    const std::size_t lastPair = PairHash(needle_.data() + last);
    afterMismatch_ = last - pairEnd_[lastPair];
    pairEnd_[lastPair] = last;
}

const char* ByteSearcher::Find(const char* begin, const char* end) const
{
#if defined(LUNAVEL_HAVE_MEMMEM)
    return static_cast<const char*>(
        ::memmem(begin, static_cast<std::size_t>(end - begin), needle_.data(), needle_.size()));
#else
    return FindPortable(begin, end);
#endif
}

const char* ByteSearcher::FindPortable(const char* begin, const char* end) const
{
    const std::size_t n = needle_.size();
    const auto size = static_cast<std::size_t>(end - begin);
    if (n == 0)
        return begin;
    if (size < n)
        return nullptr;
    if (n == 1)
        return static_cast<const char*>(std::memchr(begin, needle_[0], size));
    if (n == 2)
        return FindPair(begin, size, needle_);
    const std::size_t last = n - 1;
    for (std::size_t at = last; at < size;) { // `at`: the window's last byte
        const std::size_t pairEnd = pairEnd_[PairHash(begin + at)];
        if (pairEnd == 0) {
            at += last; // no window that holds this pair can match
        } else if (pairEnd < last) {
            at += last - pairEnd; // line the needle's pair up with this one
        } else {
            if (std::memcmp(begin + at - last, needle_.data(), n) == 0)
                return begin + at - last;
            at += afterMismatch_;
        }
    }
    return nullptr;
}

} // namespace dreambook
