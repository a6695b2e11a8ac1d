// Dictionary source reader; see source_reader.h.
#include "source_reader.h"

#include "file_io.h"

#include "dreambook/cp1251.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace dictc {
namespace {

using dreambook::cp1251::DecodeUtf8;
using dreambook::cp1251::FromCodePoint;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Formats a code point for messages in the usual U+ form with at least four hex digits; for
// example the \b escape, 0x08, reads "U+0008".
std::string Hex(char32_t cp)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// The column of byte `pos` of a UTF-8 line as an editor shows it: counted in
// characters, from 1. Every byte but a continuation byte starts a character.
std::size_t Column(std::string_view line, std::size_t pos)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < pos && i < line.size(); ++i)
        characters += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return characters + 1;
}

// A parser for exactly one object per line: {"keyword": "...", "lines": ["...", ...]}.
// Strings come out as Windows-1251; messages quote them in UTF-8, and give
// columns in characters. A text stops being read as soon as it is too long.
class LineParser {
public:
    // Both `text` and `file` are only referred to, not copied, so the line and the file name must
    // outlive the parser; ReadSource builds it as a temporary over its own arguments.
    LineParser(std::string_view text, const std::string& file, std::size_t line)
        : s_(text), file_(file), line_(line)
    {
    }

    // Members may come in either order and each exactly once; the keyword is passed to ParseLines
    // only when it came first, and then only for the text-too-long message. An empty object fails
    // at ParseString, since a member name must follow the brace.
    SourceEntry ParseEntry()
    {
        SourceEntry e;
        bool haveKeyword = false;
        bool haveLines = false;
        Expect('{');
        do {
            SkipSpace();
            const std::string name = ParseString();
            const std::string quotedName = "\"" + dreambook::cp1251::ToUtf8(name) + "\"";
            Expect(':');
            if (name == "keyword" && !haveKeyword) {
                // ParseString does not skip blanks itself, so the space after the colon is skipped
                // here; ParseLines gets the same effect from Expect('[').
                SkipSpace();
                e.keyword = ParseString();
                haveKeyword = true;
            } else if (name == "lines" && !haveLines) {
                ParseLines(e.lines, haveKeyword ? &e.keyword : nullptr);
                haveLines = true;
            } else {
                Fail((haveKeyword && name == "keyword") || (haveLines && name == "lines")
                         ? "member " + quotedName + " given twice"
                         : "unknown member " + quotedName + "; an entry has only \"keyword\" and \"lines\"");
            }
        } while (Accept(','));
        Expect('}');
        SkipSpace();
        // Only spaces and tabs may follow the closing brace; anything else fails, a trailing "#"
        // comment included.
        if (pos_ != s_.size())
            Fail("text after the entry's closing brace");
        if (!haveKeyword)
            Fail("the entry has no \"keyword\"");
        if (!haveLines)
            Fail("the entry has no \"lines\"");
        return e;
    }

private:
    // Every parse error carries the file and the line number; columns, where given, are part of
    // the message.
    [[noreturn]] void Fail(const std::string& message) const { throw SourceError(file_, line_, message); }

    void SkipSpace()
    {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t'))
            ++pos_;
    }
    bool Accept(char c)
    {
        SkipSpace();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char c)
    {
        if (!Accept(c))
            Fail(std::string("expected '") + c + "' at column " + std::to_string(Column(s_, pos_)) + Found());
    }
    // What stands at the current column, where it is worth naming.
    std::string Found() const
    {
        // A byte-order mark after the start of the file is otherwise only "expected a string" or
        // "expected '{'", so it is named here.
        if (s_.substr(pos_).starts_with(kByteOrderMark))
            return ", found a byte-order mark (U+FEFF); only the very start of a file may hold one";
        return {};
    }

    // The text's lines, each ending with LF. Reading stops at the string
    // that takes the text past kMaxTextBytes, however much of the line is left.
    void ParseLines(std::vector<std::string>& lines, const std::string* keyword)
    {
        Expect('[');
        if (Accept(']'))
            return;
        std::size_t bytes = 0;
        do {
            SkipSpace();
            // The limit is what is left of kMaxTextBytes; it cannot underflow because bytes stays
            // within kMaxTextBytes, or the loop has already failed.
            std::string line = ParseString(kMaxTextBytes - bytes);
            // A line break can only arrive through the \n escape (a raw one would have ended the
            // source line), and each text line must be its own string.
            if (line.find('\n') != std::string::npos)
                Fail("line " + std::to_string(lines.size() + 1) +
                     " of the text holds a line break; write each line as its own string");
            line += '\n';
            bytes += line.size();
            // A string cut at the limit has at least limit+1 bytes, so with its LF the total is at
            // least kMaxTextBytes+2 and this check always fails on it; the unfinished string is
            // never used.
            if (bytes > kMaxTextBytes)
                Fail(
                    "text too long: the text of " +
                    (keyword ? "\"" + dreambook::cp1251::ToUtf8(*keyword) + "\"" : std::string("the entry")) +
                    " reaches " + std::to_string(bytes) + " bytes by its line " +
                    std::to_string(lines.size() + 1) + "; at most " + std::to_string(kMaxTextBytes) + " fit");
            lines.push_back(std::move(line));
        } while (Accept(','));
        Expect(']');
    }

    unsigned ParseHex4()
    {
        // All four digits must lie inside the line; the check comes first because the loop reads
        // s_ without bounds checks.
        if (pos_ + 4 > s_.size())
            Fail("incomplete \\u escape");
        unsigned v = 0;
        // Digits accumulate high first: "00e9" gives 0xE9.
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                Fail("bad \\u escape");
        }
        return v;
    }

    void Append(std::string& out, char32_t cp)
    {
        if (cp == '\r')
            Fail("a CR (carriage return) in a string; lines end with LF alone");
        if (cp == 0)
            Fail("a NUL character in a string");
        if (cp < 0x20 && cp != '\t' && cp != '\n')
            Fail("control character " + Hex(cp) + " in a string");
        // Each character becomes one Windows-1251 byte, which is why a string's byte count is also
        // its character count.
        const auto b = FromCodePoint(cp);
        if (!b)
            Fail("character " + Hex(cp) + " has no Windows-1251 byte");
        out += static_cast<char>(*b);
    }

    // A string; one that grows past `limit` bytes is returned there, unfinished.
    std::string ParseString(std::size_t limit = std::string::npos)
    {
        if (pos_ >= s_.size() || s_[pos_] != '"')
            Fail("expected a string at column " + std::to_string(Column(s_, pos_)) + Found());
        ++pos_;
        std::string out;
        for (;;) {
            // Checked before each character, so the string is returned as soon as it holds more
            // than `limit` bytes, with pos_ left inside it.
            if (out.size() > limit)
                return out;
            if (pos_ >= s_.size())
                Fail("unterminated string");
            const char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c == '\\') {
                ++pos_;
                if (pos_ >= s_.size())
                    Fail("unterminated string");
                const char e = s_[pos_++];
                switch (e) {
                case '"':
                    // Plain escapes append their byte directly, skipping Append's checks; \t and
                    // \n therefore pass here and are judged by the caller.
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'b':
                    Append(out, 0x08);
                    break;
                case 'f':
                    Append(out, 0x0C);
                    break;
                case 'r':
                    Append(out, '\r');
                    break;
                case 'u': {
                    char32_t cp = ParseHex4();
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (pos_ + 2 > s_.size() || s_[pos_] != '\\' || s_[pos_ + 1] != 'u')
                            Fail("lone surrogate in a \\u escape");
                        pos_ += 2;
                        const unsigned lo = ParseHex4();
                        if (lo < 0xDC00 || lo > 0xDFFF)
                            Fail("lone surrogate in a \\u escape");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        Fail("lone surrogate in a \\u escape");
                    }
                    Append(out, cp);
                    break;
                }
                default: {
                    // The line is valid UTF-8: quote the whole character.
                    const std::string_view escaped =
                        s_.substr(pos_ - 1, DecodeUtf8(s_.substr(pos_ - 1))->length);
                    Fail(static_cast<unsigned char>(e) < 0x20 ? "unknown escape: \\ before " + Hex(e)
                                                              : "unknown escape \\" + std::string(escaped));
                }
                }
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                Fail(c == '\t'
                         ? "a raw TAB inside a string; write it as \\t"
                         : "control character " + Hex(static_cast<unsigned char>(c)) + " inside a string");
            // The dereference relies on the same UTF-8 check in ReadSource; pos_ then moves by the
            // character's byte length, 1 for ASCII.
            const auto ch = DecodeUtf8(s_.substr(pos_)); // already validated
            Append(out, ch->codePoint);
            pos_ += ch->length;
        }
    }

    // s_ views one line of the source without its LF, and pos_ is a byte offset into it.
    std::string_view s_;
    std::size_t pos_ = 0;
    const std::string& file_;
    std::size_t line_;
};

bool KeywordByteAllowed(unsigned char b)
{
    // Bytes from 0xE0 up are the range the error message calls lower-case Cyrillic letters; every
    // other byte must be one of the listed ASCII characters.
    return (b >= 0xE0) || (b >= '0' && b <= '9') || b == ' ' || b == ',' || b == '(' || b == ')' ||
           b == '-' || b == '/' || b == '.';
}

void CheckKeyword(const SourceEntry& e)
{
    const std::string& k = e.keyword;
    // The keyword is already Windows-1251, one byte per character, so this byte count is the
    // character count that the message reports.
    if (k.size() < 2 || k.size() > 48)
        throw SourceError(e.file, e.line,
                          "keyword \"" + dreambook::cp1251::ToUtf8(k) + "\" is " + std::to_string(k.size()) +
                              " characters long; a keyword has 2 to 48");
    // Only a leading space is refused; a trailing one passes these checks.
    if (k.front() == ' ')
        throw SourceError(e.file, e.line,
                          "keyword \"" + dreambook::cp1251::ToUtf8(k) + "\" starts with a space");
    for (const char c : k)
        if (!KeywordByteAllowed(static_cast<unsigned char>(c)))
            throw SourceError(e.file, e.line,
                              "keyword \"" + dreambook::cp1251::ToUtf8(k) + "\" holds \"" +
                                  dreambook::cp1251::ToUtf8(std::string(1, c)) +
                                  "\"; keywords use lower-case Cyrillic letters without ё, digits, space, "
                                  "comma, parentheses, hyphen, / and .");
    // Digits and punctuation alone are not a keyword: "12-3" passes the byte check and fails here.
    if (std::none_of(k.begin(), k.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; }))
        throw SourceError(e.file, e.line,
                          "keyword \"" + dreambook::cp1251::ToUtf8(k) +
                              "\" holds no letter; a keyword holds at least one Cyrillic letter");
}

} // namespace

std::vector<SourceEntry> ReadSource(const std::string& file, const std::string& content)
{
    std::vector<SourceEntry> entries;
    std::size_t lineNo = 0;
    // Editors on some systems begin UTF-8 files with a byte-order mark.
    std::size_t start = std::string_view(content).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // A file that is empty, or holds only the mark, fails here instead of reaching the loop.
    if (start == content.size())
        throw SourceError(file, "the file is empty; a dictionary source holds at least one entry");
    while (start < content.size()) {
        ++lineNo;
        std::size_t end = content.find('\n', start);
        // The last line may lack its LF; a final LF ends the loop, because start then equals the
        // size.
        if (end == std::string::npos)
            end = content.size();
        const std::string_view line(content.data() + start, end - start);
        start = end + 1;

        // The raw bytes first: UTF-8 and CR are checked before anything is parsed.
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\r')
                throw SourceError(file, lineNo, "a CR (carriage return); save the file with LF line ends");
            if (static_cast<unsigned char>(line[i]) < 0x80) { // ASCII, the most of any line
                ++i;
                continue;
            }
            const auto ch = DecodeUtf8(line.substr(i));
            if (!ch)
                throw SourceError(file, lineNo,
                                  "invalid UTF-8 at column " + std::to_string(Column(line, i)) + " (byte " +
                                      std::to_string(i + 1) + ")");
            i += ch->length;
        }
        std::size_t first = 0;
        while (first < line.size() && (line[first] == ' ' || line[first] == '\t'))
            ++first;
        if (first == line.size() || line[first] == '#')
            continue;

        // The parser reports the line number itself; the entry's own file and line are filled in
        // afterwards for CheckKeyword and for the duplicate check in ReadSourceFiles.
        SourceEntry e = LineParser(line, file, lineNo).ParseEntry();
        e.file = file;
        e.line = lineNo;
        CheckKeyword(e);
        entries.push_back(std::move(e));
    }
    if (entries.empty())
        throw SourceError(file, "the file holds no entry, only blank lines and comments");
    return entries;
}

std::vector<SourceEntry> ReadSourceFiles(const std::vector<std::string>& files)
{
    std::vector<SourceEntry> all;
    // Maps each keyword, as Windows-1251 bytes, to where it was first given; it spans all files,
    // so a repeat within one file or across files fails alike.
    std::map<std::string, std::pair<std::string, std::size_t>> seen;
    for (const auto& file : files) {
        // ReadFile throws for a file that cannot be read whole, and the first error of any kind
        // ends the whole run, so no partial list is returned.
        for (auto& e : ReadSource(file, ReadFile(file))) {
            const auto [it, inserted] = seen.try_emplace(e.keyword, e.file, e.line);
            if (!inserted)
                throw SourceError(e.file, e.line,
                                  "duplicate keyword \"" + dreambook::cp1251::ToUtf8(e.keyword) +
                                      "\"; first given at " + it->second.first + ":" +
                                      std::to_string(it->second.second));
            // Entries keep the order of the files and of their lines; main.cpp treats that order
            // as the table order.
            all.push_back(std::move(e));
        }
    }
    return all;
}

} // namespace dictc
