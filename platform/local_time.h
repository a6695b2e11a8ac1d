// The local date, with a seam for tests.
#pragma once

#include <functional>

namespace platform {

// Today's day of the month (1..31) in local time.
int LocalDayOfMonth();

// Replaces the date source (tests); an empty function restores the clock.
void SetDayOfMonthSource(std::function<int()> source);

} // namespace platform
