// How the content check cuts the dictionary's Windows-1251 text: lines into
// sentences, sentences into words, and what it knows of each entry (its
// symbol, its voice, the target of a reference). Every other part of the check
// reads text through these.
#pragma once

#include "source_reader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dictcheck {

// A UTF-8 literal in Windows-1251.
std::string W(std::string_view utf8);

bool IsLetter(unsigned char b);
bool IsWordByte(unsigned char b); // a letter or a digit
bool IsBlank(char c);             // space or TAB

// Without white space (and LF) at either end.
std::string_view Trim(std::string_view s);

// Sentences of one line: split after . ! ? or … followed by white space.
std::vector<std::string_view> Sentences(std::string_view line);

// Lower-cased, white space folded to single spaces.
std::string Normalized(std::string_view s);

// Appends the words of lower-cased text to `out`: runs of letters and digits,
// joined by inner hyphens.
void AppendWords(std::string_view lowered, std::vector<std::string_view>& out);
std::vector<std::string_view> Words(std::string_view lowered);
// Words [from, to) joined by single spaces.
std::string Joined(const std::vector<std::string_view>& words, std::size_t from, std::size_t to);

// What the check reads from an entry's keyword and text.
struct EntryInfo {
    std::string symbol;                   // the keyword without its number
    int number = 1;                       // the voice: 1 for a bare keyword, 2 for «…2», …
    std::optional<std::string> reference; // the target of a reference entry
    std::size_t bytes = 0;
};
EntryInfo Describe(const dictc::SourceEntry& e);

} // namespace dictcheck
