// The day-of-month note shown in the framed panel, and the status-bar legend
// that explains numbered keywords. Windows-1251 bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dreambook {

inline constexpr int kDaysInMonth = 31;

// Indexed 0..30 for the days 1..31.
const std::array<std::string, kDaysInMonth>& DayNotes();
// The note for a day of the month, 1..31.
const std::string& DayNote(int day);
const std::string& Legend();

// The note as a speech synthesizer should read it: the Latin look-alike
// letters (C a c e o p x y) given back their Cyrillic bytes, so the words are
// read as Russian. Every other byte is kept.
std::string DayNoteForSpeech(std::string_view note);

} // namespace dreambook
