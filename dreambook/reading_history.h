// The entries read in this run, for Back and Forward: master-list positions
// in the order they were opened, and where the reader stands among them.
// Opening an entry drops whatever lay ahead and makes it the newest; opening
// the entry the reader stands on changes nothing, and neither does stepping
// back to an entry and having it opened again. Kept in memory only, the
// oldest entries forgotten past kLimit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace dreambook {

class ReadingHistory {
public:
    static constexpr std::size_t kLimit = 1000;

    void Visit(std::uint32_t position);
    // The entry one step back or forward, now the current one; nothing at
    // either end (where the reader stays).
    std::optional<std::uint32_t> Back();
    std::optional<std::uint32_t> Forward();
    std::optional<std::uint32_t> Current() const;
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::uint32_t> entries_;
    std::size_t current_ = 0; // an index into entries_, when it is not empty
};

} // namespace dreambook
