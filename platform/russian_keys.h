// The Russian layout's letters typed on a Latin one. Where the program cannot
// switch the keyboard to the Russian layout (Wayland, or a desktop without
// one), the text fields do what the switch would have done: a key typed while
// a Latin layout is active gives the letter that the Russian layout (ЙЦУКЕН)
// has on the same key. The key is known by its native scan code where the
// platform gives one (XKB keycodes on X11 and Wayland, scan codes on
// Windows), so any Latin layout maps by the key's place; a key without one
// (a synthetic event) is placed by its text on the US layout.
#pragma once

#include <QChar>
#include <QStringView>

#include <optional>

namespace platform {

// The Russian letter for a key whose text is a Latin letter or one of the US
// layout's punctuation keys that carry a Russian letter ([ ] ; ' , . ` and
// their shifted forms); a capital for a capital or a shifted key. Nothing for
// any other text (a Cyrillic letter from an active Russian layout included).
std::optional<QChar> RussianLetter(quint32 nativeScanCode, QStringView text);

} // namespace platform
