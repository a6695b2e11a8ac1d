// The one place where the program's Windows-1251 text meets Qt's Unicode.
#pragma once

#include "dreambook/cp1251.h"

#include <QString>

#include <string>
#include <string_view>

namespace ui {

inline QString ToQString(std::string_view cp1251Text)
{
    const std::u16string u = dreambook::cp1251::ToUtf16(cp1251Text);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

// A character Windows-1251 cannot hold becomes a byte no text contains.
inline std::string FromQString(const QString& text)
{
    const QStringView view(text);
    return dreambook::cp1251::FromUtf16(
        std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
}

} // namespace ui
