// The day-of-month note shown in the framed panel, and the status-bar legend
// that explains numbered keywords. Windows-1251 bytes.
#pragma once

#include <array>
#include <string>

namespace dreambook {

inline constexpr int kDaysInMonth = 31;

// Indexed 0..30 for the days 1..31.
const std::array<std::string, kDaysInMonth>& DayNotes();
// The note for a day of the month, 1..31.
const std::string& DayNote(int day);
const std::string& Legend();

} // namespace dreambook
