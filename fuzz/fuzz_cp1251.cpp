// Fuzz target: the Windows-1251 layer. Any bytes survive the trip to Unicode
// and back; lower-casing agrees, byte for byte and at every alignment, with a
// reference built from Unicode's own case pairs; the UTF-8 decoder agrees with
// the well-formed sequences of the Unicode standard; UTF-16 from the window
// gives one byte per character.
#include "fuzz_support.h"

#include "dreambook/cp1251.h"

#include <array>
#include <optional>
#include <unordered_map>

namespace cp = dreambook::cp1251;

namespace {

// Unicode's lower case of every capital the code page holds: Latin A-Z,
// Cyrillic А-Я, the capitals Ѐ-Џ and Ґ.
char32_t UnicodeLower(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0x0410 && c <= 0x042F))
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    if (c == 0x0490)
        return 0x0491;
    return c;
}

// Code point -> byte, made by inverting the byte -> code point direction.
std::optional<unsigned char> ReferenceByte(char32_t c)
{
    static const std::unordered_map<char32_t, unsigned char> inverse = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int b = 0; b < 256; ++b)
            if (b != 0x98)
                FUZZ_CHECK(m.emplace(cp::ToCodePoint(static_cast<unsigned char>(b)), b).second,
                           "two bytes, one character");
        return m;
    }();
    const auto it = inverse.find(c);
    return it == inverse.end() ? std::nullopt : std::optional<unsigned char>(it->second);
}

const std::array<unsigned char, 256>& ReferenceLower()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const auto lower = ReferenceByte(UnicodeLower(cp::ToCodePoint(static_cast<unsigned char>(b))));
            t[b] = lower ? *lower : static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table;
}

// The well-formed UTF-8 sequences (Unicode, table 3-7): the length of the one
// at the start of `s`, or 0.
std::size_t WellFormedLength(std::string_view s)
{
    const auto at = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0x100u; };
    const auto in = [](unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; };
    const unsigned b0 = at(0);
    if (b0 <= 0x7F)
        return 1;
    if (in(b0, 0xC2, 0xDF))
        return in(at(1), 0x80, 0xBF) ? 2 : 0;
    if (in(b0, 0xE0, 0xEF)) {
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
        return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (in(b0, 0xF0, 0xF4)) {
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

void CheckRoundTrips(std::string_view bytes)
{
    FUZZ_CHECK(cp::FromUtf16(cp::ToUtf16(bytes)) == bytes);
    const auto back = cp::FromUtf8(cp::ToUtf8(bytes));
    FUZZ_CHECK(back && *back == bytes);
}

void CheckLowerCase(std::string_view bytes)
{
    const auto& reference = ReferenceLower();
    std::string expected(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        expected[i] = static_cast<char>(reference[static_cast<unsigned char>(bytes[i])]);
        FUZZ_CHECK(cp::LowerChar(bytes[i]) == expected[i]);
    }
    FUZZ_CHECK(cp::Lower(bytes) == expected);
    // The block path at every alignment of source and destination, and in place.
    for (std::size_t shift = 0; shift < 16 && shift <= bytes.size(); ++shift) {
        std::string buffer(bytes.size() + 16, '\x55');
        cp::LowerCopy(bytes.data() + shift, bytes.size() - shift, buffer.data() + 15 - shift);
        FUZZ_CHECK(buffer.compare(15 - shift, bytes.size() - shift, expected, shift) == 0);
        FUZZ_CHECK(buffer.find_first_not_of('\x55', 15 - shift + bytes.size() - shift) == std::string::npos,
                   "wrote past the end");
        std::string inPlace(bytes.substr(shift));
        cp::LowerInPlace(inPlace);
        FUZZ_CHECK(inPlace == std::string_view(expected).substr(shift));
    }
}

void CheckUtf8(std::string_view bytes)
{
    std::string expected; // Windows-1251 of the whole input, if well formed
    bool wellFormed = true;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::string_view rest = bytes.substr(i);
        const std::size_t length = WellFormedLength(rest);
        const auto decoded = cp::DecodeUtf8(rest);
        FUZZ_CHECK(decoded.has_value() == (length != 0), "at byte " + std::to_string(i));
        if (!decoded) {
            wellFormed = false;
            ++i;
            continue;
        }
        FUZZ_CHECK(decoded->length == length);
        const auto b = ReferenceByte(decoded->codePoint);
        FUZZ_CHECK(cp::FromCodePoint(decoded->codePoint) == b);
        expected += b ? static_cast<char>(*b) : cp::kNoCharacter;
        i += length;
    }
    const auto converted = cp::FromUtf8(bytes);
    FUZZ_CHECK(converted.has_value() == wellFormed);
    if (converted)
        FUZZ_CHECK(*converted == expected);
}

// The bytes as UTF-16 code units, as QString holds them.
void CheckUtf16(std::string_view bytes)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    std::string expected;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        const bool pair = u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                          units[i + 1] <= 0xDFFF;
        const auto b = pair ? std::nullopt : ReferenceByte(u);
        expected += b ? static_cast<char>(*b) : cp::kNoCharacter;
        i += pair;
    }
    const std::string converted = cp::FromUtf16(units);
    FUZZ_CHECK(converted == expected);
    // Whatever was mapped comes back as it was.
    const std::u16string back = cp::ToUtf16(converted);
    FUZZ_CHECK(back.size() == converted.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        if (converted[i] != cp::kNoCharacter)
            FUZZ_CHECK(ReferenceByte(back[i]) == static_cast<unsigned char>(converted[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckRoundTrips(bytes);
    CheckLowerCase(bytes);
    CheckUtf8(bytes);
    CheckUtf16(bytes);
    return 0;
}
