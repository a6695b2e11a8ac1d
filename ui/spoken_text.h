// The short Russian phrases a screen reader says for the program where no
// control's name tells it: how many keywords a list holds, and what a search
// found. Numbers are written as digits; the noun agrees with them.
#pragma once

#include <QString>

namespace ui {

// «1 слово», «3 слова», «5727 слов»; «нет слов» for none.
QString WordCount(int count);

// «Найдено 5 слов», «Найдено 1 слово»; «Ничего не найдено» for none.
QString SearchOutcome(int found);

} // namespace ui
