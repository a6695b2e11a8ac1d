// Windows-1251 tables and conversions; see cp1251.h.
#include "cp1251.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dreambook::cp1251 {
namespace {

// Unicode of bytes 0x80..0xFF (0x98 has no character).
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Converts text between the Windows-1251 code page and Unicode, and folds it to lower case. A
// 256-entry lowering table is built at compile time; LowerCopy uses it for its plain loop and for
// the bytes its SSE2 path cannot shift by 0x20, and Lower, LowerInPlace and LowerTyped all go
// through LowerCopy. MakeReverse inverts the high-half table once at compile time, so
// FromCodePoint answers Cyrillic by index and the rest by a short scan. The UTF-16 and UTF-8
// conversions go character by character through ToCodePoint and FromCodePoint and write
// kNoCharacter for anything the code page lacks.
constexpr std::array<unsigned char, 256> MakeLowerTable()
{
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        t[b] = static_cast<unsigned char>(b + 0x20);
    for (int b = 0xC0; b <= 0xDF; ++b)
        t[b] = static_cast<unsigned char>(b + 0x20);
    // The other Cyrillic capitals of the code page.
    constexpr unsigned char pairs[][2] = {
        {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
        {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
        {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
    };
    for (const auto& p : pairs)
        t[p[0]] = p[1];
    return t;
}

// A zero in `cyrillic` means the code point has no byte; this works because every mapped byte is
// 0x80 or above. Only the first `otherCount` entries of `other` are filled.
struct ReverseTable {
    // Unicode 0x0400..0x04FF and a short list for the rest.
    std::array<unsigned char, 256> cyrillic{};
    std::array<std::pair<char16_t, unsigned char>, 64> other{};
    std::size_t otherCount = 0;
};

// The 0xFFFD slot is skipped, so FromCodePoint never returns byte 0x98.
constexpr ReverseTable MakeReverse()
{
    ReverseTable r;
    for (int i = 0; i < 128; ++i) {
        const char16_t u = kHighHalf[i];
        const auto byte = static_cast<unsigned char>(0x80 + i);
        if (u == 0xFFFD)
            continue;
        if (u >= 0x0400 && u <= 0x04FF)
            r.cyrillic[u - 0x0400] = byte;
        else
            r.other[r.otherCount++] = {u, byte};
    }
    return r;
}

constexpr ReverseTable kReverse = MakeReverse();

// Three bytes at most are enough here, because every code point passed in comes from ToCodePoint
// and fits in 16 bits. For example, 0x0430 gives 0xC0|0x10 = 0xD0 and then 0x80|0x30 = 0xB0.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// constinit has the table filled at compile time, so it is ready before any static initializer can
// call LowerCopy.
constinit const std::array<unsigned char, 256> kLowerTable = MakeLowerTable();

// `src` and `dst` may be the same buffer, as LowerInPlace passes them. Bytes 0x80-0xBF are stored
// unchanged by the vector add, so reading `s` again for the table fix-up still sees the original
// byte.
void LowerCopy(const char* src, std::size_t n, char* dst)
{
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    auto* d = reinterpret_cast<unsigned char*>(dst);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: Latin A-Z and Cyrillic А-Я (0xC0-0xDF) move up
    // by 0x20; a block holding a byte of 0x80-0xBF (Ё and the other capitals,
    // but also dashes and quotes) has those bytes taken from the table.
    const auto inRange = [](__m128i v, char first, char count) {
        // Adding 0x80 - first moves `first` to -128, so one signed compare selects first ..
        // first+count-1. For 'A', 26: 'A' becomes -128, 'Z' becomes -103 (below -102), and '['
        // becomes -102 and is left out.
        const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - first)));
        return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)));
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i upper = _mm_or_si128(inRange(v, 'A', 26), inRange(v, static_cast<char>(0xC0), 32));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_add_epi8(v, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
        // movemask sets one bit per lane holding 0x80-0xBF; ctz picks the lowest such lane and
        // high &= high - 1 clears it.
        if (int high = _mm_movemask_epi8(inRange(v, static_cast<char>(0x80), 64))) {
            do {
                const int lane = __builtin_ctz(static_cast<unsigned>(high));
                d[i + lane] = kLowerTable[s[i + lane]];
                high &= high - 1;
            } while (high);
        }
    }
#endif
    // Handles the last n % 16 bytes, or every byte when SSE2 is not available.
    for (; i < n; ++i)
        d[i] = kLowerTable[s[i]];
}

void LowerInPlace(std::string& text)
{
    LowerCopy(text.data(), text.size(), text.data());
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    LowerInPlace(out);
    return out;
}

// Folding ё into е as well makes a typed е and ё compare equal.
std::string LowerTyped(std::string_view text)
{
    std::string out = Lower(text);
    for (char& c : out)
        if (c == '\xB8') // ё (Ё is lowered to it)
            c = '\xE5';  // е
    return out;
}

// Byte 0x98 yields 0xFFFD.
char32_t ToCodePoint(unsigned char byte)
{
    return byte < 0x80 ? char32_t{byte} : char32_t{kHighHalf[byte - 0x80]};
}

// ASCII maps to itself and the Cyrillic block is found by index; any other code point is looked
// for in the short list, so surrogates and characters outside the page yield nullopt.
std::optional<unsigned char> FromCodePoint(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    if (cp >= 0x0400 && cp <= 0x04FF) {
        if (const unsigned char b = kReverse.cyrillic[cp - 0x0400])
            return b;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kReverse.otherCount; ++i)
        if (kReverse.other[i].first == cp)
            return kReverse.other[i].second;
    return std::nullopt;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text)
        out += static_cast<char16_t>(ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // A surrogate pair is one character outside the code page.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        // After a pair, `u` is still the high surrogate, which has no byte, so the pair becomes
        // one kNoCharacter. A lone surrogate becomes one kNoCharacter too.
        const auto b = FromCodePoint(u);
        out += b ? static_cast<char>(*b) : kNoCharacter;
    }
    return out;
}

std::string ToUtf8(std::string_view text)
{
    std::string out;
    // Cyrillic letters take two UTF-8 bytes; the three-byte punctuation can grow the string past
    // this reservation.
    out.reserve(text.size() * 2);
    for (const char c : text)
        AppendUtf8(out, ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

// Gives the code point and byte length of the first sequence in `s`. It yields nullopt when `s` is
// empty, when it starts with a stray continuation byte, when a sequence is truncated or when a
// continuation byte is malformed.
std::optional<Utf8Char> DecodeUtf8(std::string_view s)
{
    if (s.empty())
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80)
        return Utf8Char{b0, 1};
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    if (s.size() < len)
        return std::nullopt;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // This rejects overlong forms, code points above 0x10FFFF and surrogates. For example, C0 80
    // decodes to 0, which is below the minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return Utf8Char{cp, len};
}

// A single malformed sequence makes the whole conversion fail, while valid characters outside the
// code page only become kNoCharacter.
std::optional<std::string> FromUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto ch = DecodeUtf8(text);
        if (!ch)
            return std::nullopt;
        const auto b = FromCodePoint(ch->codePoint);
        out += b ? static_cast<char>(*b) : kNoCharacter;
        text.remove_prefix(ch->length);
    }
    return out;
}

} // namespace dreambook::cp1251
