// Back and Forward through the entries read; see reading_history.h.
#include "reading_history.h"

namespace dreambook {

void ReadingHistory::Visit(std::uint32_t position)
{
    // Opening the current entry again, including one reached through Back, leaves the history
    // unchanged.
    if (Current() == position)
        return;
    if (!entries_.empty())
        entries_.resize(current_ + 1); // what lay ahead is dropped
    if (entries_.size() == kLimit)
        entries_.erase(entries_.begin());
    entries_.push_back(position);
    current_ = entries_.size() - 1;
}

std::optional<std::uint32_t> ReadingHistory::Back()
{
    if (entries_.empty() || current_ == 0)
        return std::nullopt;
    return entries_[--current_];
}

std::optional<std::uint32_t> ReadingHistory::Forward()
{
    // This also covers an empty history, where 0 + 1 >= 0.
    if (current_ + 1 >= entries_.size())
        return std::nullopt;
    return entries_[++current_];
}

std::optional<std::uint32_t> ReadingHistory::Current() const
{
    if (entries_.empty())
        return std::nullopt;
    return entries_[current_];
}

} // namespace dreambook
