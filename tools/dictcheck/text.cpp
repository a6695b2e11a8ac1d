// Sentences, words and entry facts for the content check; see text.h.
#include "text.h"

#include "dreambook/cp1251.h"

namespace dictcheck {

std::string W(std::string_view utf8)
{
    // The optional from FromUtf8 is taken without a check, so only text known to convert may be
    // passed.
    return *dreambook::cp1251::FromUtf8(utf8);
}

bool IsLetter(unsigned char b)
{
    // ASCII letters, plus the Windows-1251 range from 0xC0 up and the two single bytes 0xA8 and
    // 0xB8.
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 0xC0 || b == 0xA8 || b == 0xB8;
}
bool IsWordByte(unsigned char b)
{
    return IsLetter(b) || (b >= '0' && b <= '9');
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    // CR is not stripped, only space, TAB and LF.
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Sentences(std::string_view line)
{
    std::vector<std::string_view> out;
    line = Trim(line);
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const char c = line[i];
        // A mark splits only when a blank follows it, so «3.5» or a mark before a closing quote
        // does not split. The mark stays with the sentence before it. For "A. B!" the result is
        // "A." and "B!".
        if ((c == '.' || c == '!' || c == '?' || c == '\x85') && IsBlank(line[i + 1])) {
            out.push_back(Trim(line.substr(start, i + 1 - start)));
            start = i + 1;
        }
    }
    // The loop stops one byte short, so a mark at the end of the line never splits. The rest is
    // taken whole, with or without a mark.
    if (start < line.size())
        out.push_back(Trim(line.substr(start)));
    std::erase_if(out, [](std::string_view s) { return s.empty(); });
    return out;
}

std::string Normalized(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    bool space = false;
    for (const char c : s) {
        if (IsBlank(c) || c == '\n') {
            // A space is only owed after something has been written and is only paid before the
            // next byte. So leading and trailing blanks vanish, and a run of blanks becomes one
            // space: "  A \t B  " becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += dreambook::cp1251::LowerChar(c);
    }
    return out;
}

void AppendWords(std::string_view lowered, std::vector<std::string_view>& out)
{
    std::size_t i = 0;
    while (i < lowered.size()) {
        if (!IsWordByte(static_cast<unsigned char>(lowered[i]))) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        for (;;) {
            while (i < lowered.size() && IsWordByte(static_cast<unsigned char>(lowered[i])))
                ++i;
            // A word continues across a single hyphen only when a word byte follows it. So "a-b"
            // is one word, while "a--b" and "a-" stop at the hyphen. The views point into
            // `lowered`, which must outlive them.
            if (i + 1 < lowered.size() && lowered[i] == '-' &&
                IsWordByte(static_cast<unsigned char>(lowered[i + 1])))
                ++i;
            else
                break;
        }
        out.push_back(lowered.substr(start, i - start));
    }
}

std::vector<std::string_view> Words(std::string_view lowered)
{
    std::vector<std::string_view> out;
    AppendWords(lowered, out);
    return out;
}

std::string Joined(const std::vector<std::string_view>& words, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            out += ' ';
        out += words[i];
    }
    return out;
}

EntryInfo Describe(const dictc::SourceEntry& e)
{
    EntryInfo info;
    std::size_t i = e.keyword.size();
    while (i > 0 && e.keyword[i - 1] >= '0' && e.keyword[i - 1] <= '9')
        --i;
    info.symbol = e.keyword.substr(0, i);
    // Trailing digits count as a number only after a non-digit. An all-digit keyword stays whole
    // with number 1. "X12" gives symbol "X" and number 12. At most six digits are read, so stoi
    // stays within int.
    if (i < e.keyword.size() && i > 0)
        info.number = std::stoi(e.keyword.substr(i).substr(0, 6));
    else
        info.symbol = e.keyword;
    static const std::string head = W("Смотрите «");
    static const std::string tail = W("». \n");
    if (e.lines.size() == 1) {
        const std::string& l = e.lines[0];
        // Only a one-line entry written exactly as head, target, tail is taken as a reference. The
        // size test keeps the target non-empty.
        if (l.size() > head.size() + tail.size() && l.starts_with(head) && l.ends_with(tail)) {
            std::string target = l.substr(head.size(), l.size() - head.size() - tail.size());
            // A target holding the bytes of « or » is not taken as a reference.
            if (target.find('\xAB') == std::string::npos && target.find('\xBB') == std::string::npos)
                info.reference = std::move(target);
        }
    }
    for (const auto& l : e.lines)
        info.bytes += l.size();
    return info;
}

} // namespace dictcheck
