// Russian letters on Latin keys; see russian_keys.h.
#include "russian_keys.h"

#include <array>

namespace platform {
namespace {

struct Key {
    quint32 code;     // the key's scan code (Linux input event code)
    char16_t us;      // the US layout's character, unshifted ...
    char16_t usUp;    // ... and shifted
    char16_t russian; // the Russian layout's letter, small
};

// The 33 keys of the Russian layout's letters.
constexpr std::array<Key, 33> kKeys = {{
    {16, u'q', u'Q', u'й'}, {17, u'w', u'W', u'ц'}, {18, u'e', u'E', u'у'},  {19, u'r', u'R', u'к'},
    {20, u't', u'T', u'е'}, {21, u'y', u'Y', u'н'}, {22, u'u', u'U', u'г'},  {23, u'i', u'I', u'ш'},
    {24, u'o', u'O', u'щ'}, {25, u'p', u'P', u'з'}, {26, u'[', u'{', u'х'},  {27, u']', u'}', u'ъ'},
    {30, u'a', u'A', u'ф'}, {31, u's', u'S', u'ы'}, {32, u'd', u'D', u'в'},  {33, u'f', u'F', u'а'},
    {34, u'g', u'G', u'п'}, {35, u'h', u'H', u'р'}, {36, u'j', u'J', u'о'},  {37, u'k', u'K', u'л'},
    {38, u'l', u'L', u'д'}, {39, u';', u':', u'ж'}, {40, u'\'', u'"', u'э'}, {41, u'`', u'~', u'ё'},
    {44, u'z', u'Z', u'я'}, {45, u'x', u'X', u'ч'}, {46, u'c', u'C', u'с'},  {47, u'v', u'V', u'м'},
    {48, u'b', u'B', u'и'}, {49, u'n', u'N', u'т'}, {50, u'm', u'M', u'ь'},  {51, u',', u'<', u'б'},
    {52, u'.', u'>', u'ю'},
}};

// What a native scan code is on this platform: Windows gives the key's scan
// code, which for these keys is the Linux input event code; XKB keycodes are
// that code plus 8.
constexpr quint32 ScanCodeOf(quint32 native)
{
#if defined(_WIN32)
    return native;
#else
    return native >= 8 ? native - 8 : 0;
#endif
}

} // namespace

std::optional<QChar> RussianLetter(quint32 nativeScanCode, QStringView text)
{
    if (text.size() != 1)
        return std::nullopt;
    const char16_t typed = text.front().unicode();
    const Key* byText = nullptr;
    bool capital = false;
    for (const Key& key : kKeys)
        if (typed == key.us || typed == key.usUp) {
            byText = &key;
            capital = typed == key.usUp;
        }
    if (!byText)
        return std::nullopt; // not a key of a Latin layout
    const Key* key = byText;
    const quint32 code = ScanCodeOf(nativeScanCode);
    for (const Key& k : kKeys)
        if (k.code == code)
            key = &k;
    const QChar letter(key->russian);
    return capital ? letter.toUpper() : letter;
}

} // namespace platform
