// Spoken phrases; see spoken_text.h.
#include "spoken_text.h"

namespace ui {
namespace {
// The noun after a number: one (1, 21, 101 …), few (2–4, 22–24 …) or many
// (0, 5–20, 11–14, 25 …).
QString Noun(int count)
{
    const int lastTwo = count % 100;
    const int last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QStringLiteral("слов");
    if (last == 1)
        return QStringLiteral("слово");
    if (last >= 2 && last <= 4)
        return QStringLiteral("слова");
    return QStringLiteral("слов");
}
} // namespace

QString WordCount(int count)
{
    if (count <= 0)
        return QStringLiteral("нет слов");
    return QString::number(count) + QLatin1Char(' ') + Noun(count);
}

QString SearchOutcome(int found)
{
    if (found <= 0)
        return QStringLiteral("Ничего не найдено");
    return QStringLiteral("Найдено ") + WordCount(found);
}

} // namespace ui
