// Fuzz target: the dictionary source reader. Half the inputs are read as they
// come: the reader never crashes, every rejection names the file and a line
// of it (or the file alone when it holds no entry) in UTF-8, and every accepted entry
// keeps the rules the program relies on and reads back the same when written
// out again. The other half are entries written out in the many ways the
// format allows (member order, spacing, escapes, comments, a byte-order
// mark), which must read back exactly as written.
#include "fuzz_support.h"

#include "source_reader.h"

#include "dreambook/cp1251.h"

#include <algorithm>
#include <cstring>

using dictc::SourceEntry;

namespace {

// Every read in this target uses this one file name, and both checks expect it back in the entries
// and at the start of every error message.
constexpr const char* kFile = "f.jsonl";

// Counts lines the way the reader numbers them: one more than the LFs, except that a final LF
// opens no new line. For example, "a\nb\n" gives 2 LFs + 1 - 1 = 2, "a\nb" gives 2, and empty
// content has none.
std::size_t LineCount(std::string_view content)
{
    if (content.empty())
        return 0;
    std::size_t lines = 1 + static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'));
    return content.back() == '\n' ? lines - 1 : lines;
}

// `line` is 1-based and at most LineCount(content), so each find in the loop succeeds. For the
// last line with no LF, the final find returns npos and substr takes the rest of the content.
std::string_view LineAt(std::string_view content, std::size_t line)
{
    std::size_t start = 0;
    for (std::size_t i = 1; i < line; ++i)
        start = content.find('\n', start) + 1;
    return content.substr(start, content.find('\n', start) - start);
}

// A byte allowed in an accepted keyword is one at 0xE0 or above, a digit, or one of space and
// ",()-/.".
bool KeywordByte(unsigned char b)
{
    return b >= 0xE0 || std::strchr("0123456789 ,()-/.", b) != nullptr;
}

// One character of a string, written in one of the ways JSON allows.
void WriteChar(std::string& out, unsigned char byte, fuzzing::Bytes& style)
{
    const char32_t cp = dreambook::cp1251::ToCodePoint(byte);
    const unsigned choice = style.Byte() & 7;
    if (byte == '"' || byte == '\\' || (byte == '/' && choice < 2)) {
        out += '\\';
        out += static_cast<char>(byte);
    } else if (byte == '\t' && choice < 6) {
        out += "\\t";
    } else if (byte < 0x20 || choice == 0) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, choice & 1 ? "\\u%04x" : "\\u%04X", static_cast<unsigned>(cp));
        out += buffer;
    } else {
        out += dreambook::cp1251::ToUtf8(std::string(1, static_cast<char>(byte)));
    }
}

// Each byte of a Windows-1251 string is written as one JSON string character, so one string can
// come out in many different spellings.
std::string Quoted(std::string_view cp1251, fuzzing::Bytes& style)
{
    std::string out = "\"";
    for (const char c : cp1251)
        WriteChar(out, static_cast<unsigned char>(c), style);
    return out + '"';
}

std::string Space(fuzzing::Bytes& style)
{
    // The two empty entries make no space twice as likely as any single other filler.
    static constexpr std::string_view kSpaces[] = {"", "", " ", "  ", "\t", " \t "};
    return std::string(kSpaces[style.Below(std::size(kSpaces))]);
}

// An entry as one source line.
std::string EntryLine(const SourceEntry& e, fuzzing::Bytes& style)
{
    // The members come in either order. Each line is written without its final LF, so the
    // read-back comparison depends on the reader restoring that LF.
    const std::string keyword = Space(style) + "\"keyword\"" + Space(style) + ":" + Space(style) +
                                Quoted(e.keyword, style) + Space(style);
    std::string lines = Space(style) + "\"lines\"" + Space(style) + ":" + Space(style) + "[";
    for (std::size_t i = 0; i < e.lines.size(); ++i) {
        const std::string& l = e.lines[i];
        lines += (i ? "," : "") + Space(style) + Quoted(std::string_view(l).substr(0, l.size() - 1), style) +
                 Space(style);
    }
    lines += "]" + Space(style);
    return Space(style) + "{" + (style.Chance(2) ? keyword + "," + lines : lines + "," + keyword) + "}" +
           Space(style);
}

// Every accepted entry must name the file and a real line, have a keyword and text within the
// limits below, and read back unchanged when written again in a random style.
void CheckAccepted(const std::vector<SourceEntry>& entries, std::string_view content, fuzzing::Bytes& style)
{
    FUZZ_CHECK(!entries.empty());
    std::string written;
    for (const SourceEntry& e : entries) {
        FUZZ_CHECK(e.file == kFile);
        FUZZ_CHECK(e.line >= 1 && e.line <= LineCount(content));
        const std::string_view line = LineAt(content, e.line);
        // The entry's line must begin with "{" once an optional UTF-8 byte-order mark and any
        // spaces or tabs are skipped.
        FUZZ_CHECK(line.substr(line.find_first_not_of(" \t", line.starts_with("\xEF\xBB\xBF") ? 3 : 0), 1) ==
                       "{",
                   "the entry's line does not begin one");
        // A keyword is 2 to 48 bytes long, does not start with a space, and holds at least one
        // byte of 0xE0 or above.
        FUZZ_CHECK(e.keyword.size() >= 2 && e.keyword.size() <= 48 && e.keyword.front() != ' ');
        for (const char c : e.keyword)
            FUZZ_CHECK(KeywordByte(static_cast<unsigned char>(c)), "keyword byte");
        FUZZ_CHECK(std::any_of(e.keyword.begin(), e.keyword.end(),
                               [](char c) { return static_cast<unsigned char>(c) >= 0xE0; }),
                   "a keyword without a letter");
        std::size_t bytes = 0;
        for (const std::string& l : e.lines) {
            FUZZ_CHECK(!l.empty() && l.find('\n') == l.size() - 1, "a line ends with its only LF");
            FUZZ_CHECK(l.find('\r') == std::string::npos && l.find('\0') == std::string::npos);
            bytes += l.size();
        }
        // The limit applies to the text's bytes counted with their LFs.
        FUZZ_CHECK(bytes <= dictc::kMaxTextBytes);
        // Entries are rewritten one per line, so their line numbers when read again must be 1, 2,
        // 3 and so on.
        written += EntryLine(e, style) + "\n";
    }
    const auto again = dictc::ReadSource(kFile, written);
    FUZZ_CHECK(again.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        FUZZ_CHECK(again[i].keyword == entries[i].keyword && again[i].lines == entries[i].lines, "read back");
        FUZZ_CHECK(again[i].line == i + 1);
    }
}

// There are two message forms: "f.jsonl: error: ..." for a file-wide cause that mentions empty or
// no entry, and "f.jsonl:N: error: cause" with N within the content's lines and a non-empty cause.
void CheckRejection(const dictc::SourceError& error, std::string_view content)
{
    const std::string what = error.what();
    const std::string prefix = std::string(kFile) + ":";
    FUZZ_CHECK(what.starts_with(prefix), what);
    FUZZ_CHECK(dreambook::cp1251::FromUtf8(what).has_value(), "the message is not UTF-8");
    if (what.compare(prefix.size(), 8, " error: ") == 0) {
        FUZZ_CHECK(what.find("empty") != std::string::npos || what.find("no entry") != std::string::npos,
                   what);
        return;
    }
    std::size_t digits = 0;
    const std::size_t line = std::stoul(what.substr(prefix.size()), &digits);
    FUZZ_CHECK(line >= 1 && line <= LineCount(content), what);
    FUZZ_CHECK(what.compare(prefix.size() + digits, 9, ": error: ") == 0, what);
    FUZZ_CHECK(what.size() > prefix.size() + digits + 9, "a message without a cause");
}

void ReadAsItComes(std::string_view content, fuzzing::Bytes& style)
{
    std::vector<SourceEntry> entries;
    try {
        entries = dictc::ReadSource(kFile, std::string(content));
    } catch (const dictc::SourceError& e) {
        CheckRejection(e, content);
        return;
    }
    CheckAccepted(entries, content, style);
}

// Valid entries, written out in many styles with comments and blank lines
// between them, read back exactly.
void WriteAndReadBack(fuzzing::Bytes& in)
{
    std::vector<SourceEntry> entries;
    // An optional byte-order mark must not shift the line numbers.
    std::string content = in.Chance(4) ? "\xEF\xBB\xBF" : "";
    std::size_t line = 1;
    for (std::size_t n = 1 + in.Below(8); n > 0; --n) {
        while (in.Chance(4)) {
            // Blank lines and "#" comments take up lines, so `line` is advanced to keep e.line
            // matching what the reader should report.
            content += in.Chance(2) ? Space(in) + "\n" : Space(in) + "# " + Quoted(in.Raw(6), in) + "\n";
            ++line;
        }
        SourceEntry e;
        // The keyword starts and ends with a byte of 0xE0 or above, so it has a letter and no
        // leading space. The entry index appended at the end keeps keywords distinct.
        std::string keyword = in.From("\xE0\xE1\xFF\xF1 ,()-/.09", 12);
        keyword.insert(0, 1, static_cast<char>(0xE0 + in.Below(32)));
        keyword += static_cast<char>(0xE0 + in.Below(32));
        e.keyword = keyword + std::to_string(entries.size()); // unique
        for (std::size_t l = in.Below(4); l > 0; --l) {
            std::string text;
            for (std::size_t b = in.Below(12); b > 0; --b) {
                const unsigned char c = in.Byte();
                // Bytes that an accepted line may not hold (LF, CR, NUL) are dropped, along with
                // controls other than tab and 0x98.
                if (c != '\n' && c != '\r' && c != 0 && c != 0x98 && (c >= 0x20 || c == '\t'))
                    text += static_cast<char>(c);
            }
            e.lines.push_back(text + "\n");
        }
        e.line = line++;
        content += EntryLine(e, in) + "\n";
        entries.push_back(std::move(e));
    }
    // Dropping the last LF checks that a final line without one still reads.
    if (in.Chance(2))
        content.pop_back(); // no LF after the last line
    const auto read = dictc::ReadSource(kFile, content);
    FUZZ_CHECK(read.size() == entries.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        FUZZ_CHECK(read[i].keyword == entries[i].keyword && read[i].lines == entries[i].lines, "read back");
        FUZZ_CHECK(read[i].line == entries[i].line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // With no first byte there is no mode to choose from.
    if (size == 0)
        return 0;
    // The first byte's low bit chooses the mode, and the remaining bytes become either the raw
    // content or the script. In raw mode the style comes from a number, so every content byte goes
    // to the reader.
    if (data[0] & 1) {
        fuzzing::Bytes style(0x5EED + size);
        ReadAsItComes(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), style);
    } else {
        fuzzing::Bytes in(data + 1, size - 1);
        WriteAndReadBack(in);
    }
    return 0;
}
