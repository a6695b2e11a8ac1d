// Finding one byte string in a block of bytes, for the full-text search.
// Where the C library has memmem (glibc, the BSDs, macOS) that is used;
// elsewhere (the C libraries of Windows have none) a search of this module's
// own does the same job about as fast on the program's texts. Both are
// always built, so the own search is tested and measured everywhere.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace dreambook {

class ByteSearcher {
public:
    // Keeps a view of `needle`: it must outlive the searcher.
    explicit ByteSearcher(std::string_view needle);
    std::size_t size() const { return needle_.size(); }

    // The first occurrence of the needle in [begin, end), or nullptr. An
    // empty needle occurs at `begin`.
    const char* Find(const char* begin, const char* end) const;
    // The same through the own search, whatever the system has.
    const char* FindPortable(const char* begin, const char* end) const;

private:
    // The last place (1 .. size - 1) at which a pair of bytes ends in the
    // needle, by the pair's hash; 0 where no pair of the needle has the hash.
    std::array<std::size_t, 256> pairEnd_{};
    // How far to move on after a window whose last pair matched but whose
    // bytes did not.
    std::size_t afterMismatch_ = 0;
    std::string_view needle_;
};

} // namespace dreambook
