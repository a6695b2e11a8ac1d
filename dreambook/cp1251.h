// Windows-1251 text: the program keeps every keyword, interpretation, filter and
// query as Windows-1251 bytes. This module lower-cases such bytes the way the
// system does for the whole code page, and converts them to and from Unicode at
// the window's boundary. A character the code page cannot hold becomes
// kNoCharacter (byte 0x98, which no Windows-1251 text ever contains), so text
// holding it never matches a keyword or an interpretation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dreambook::cp1251 {

// The one byte of the code page without a character.
inline constexpr char kNoCharacter = '\x98';

// Byte -> lower-case byte, for all 256 bytes.
// Filled at compile time (constinit), so it is ready before any static constructor runs.
extern const std::array<unsigned char, 256> kLowerTable;

inline char LowerChar(char c)
{
    return static_cast<char>(kLowerTable[static_cast<unsigned char>(c)]);
}
void LowerInPlace(std::string& text);
// Lower-cases n bytes from src into dst (which may be src).
void LowerCopy(const char* src, std::size_t n, char* dst);
std::string Lower(std::string_view text);
// What the user typed into the filter or the search field, as they match it:
// lower-cased, with «ё» and «Ё» read as «е». The dictionary is written with
// «е» throughout, so a typed «ё» would otherwise never match anything.
std::string LowerTyped(std::string_view text);

// The Unicode code point of a byte; U+FFFD for 0x98.
char32_t ToCodePoint(unsigned char byte);
// The byte of a code point, or nothing when the code page has none.
std::optional<unsigned char> FromCodePoint(char32_t cp);

// UTF-16 (QString's storage) <-> Windows-1251.
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);

// UTF-8 <-> Windows-1251. FromUtf8 gives nothing for invalid UTF-8; a valid
// character without a byte becomes kNoCharacter.
std::string ToUtf8(std::string_view text);
std::optional<std::string> FromUtf8(std::string_view text);

// Decodes one UTF-8 sequence at the start of `text`; returns the code point and
// its length, or nothing if the bytes are not valid UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
struct Utf8Char {
    char32_t codePoint;
    std::size_t length;
};
std::optional<Utf8Char> DecodeUtf8(std::string_view text);

} // namespace dreambook::cp1251
