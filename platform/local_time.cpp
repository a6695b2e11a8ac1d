// Local date; see local_time.h.
#include "local_time.h"

#include <QDate>

namespace platform {
namespace {
std::function<int()>& Source()
{
    static std::function<int()> source;
    return source;
}
} // namespace

int LocalDayOfMonth()
{
    if (Source())
        return Source()();
    return QDate::currentDate().day(); // local time, not UTC
}

void SetDayOfMonthSource(std::function<int()> source)
{
    Source() = std::move(source);
}

} // namespace platform
