// The dictionary content check: faults between entries that the compiler cannot
// see (shared sentences, shared runs of words, template sentences with a word
// swapped, numbered keywords without their bare one, references to nothing,
// named authorities, the text form), and figures per initial letter that say
// how the texts read (the omen frame, the openings of the numbered voices).
//
// Entries come from the compiler's source reader (Windows-1251); the check
// works on those bytes and gives its messages in UTF-8.
#pragma once

#include "source_reader.h"

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace dictcheck {

// Word lists kept beside the check, in Windows-1251.
struct Lists {
    // Set phrases that entries of different symbols may share word for word.
    std::vector<std::string> allowedPhrases;
    // Names a text must never hold: a word prefix, or a whole word when the
    // pattern ends with '$'.
    std::vector<std::string> authorities;
};

// Reads "text | reason" lines ('#' starts a comment); every line needs a
// reason. Throws dictc::SourceError naming file and line.
std::vector<std::string> ReadList(const std::string& path);

struct Fault {
    const dictc::SourceEntry* entry = nullptr; // where it is reported
    const dictc::SourceEntry* other = nullptr; // the second entry of a pair, if any
    std::string message;                       // UTF-8
};

struct LetterFigures {
    std::size_t entries = 0, references = 0, bytes = 0;
    std::size_t sentences = 0, framed = 0; // sentences in the «— к …» frame
    std::size_t toWhatTwice = 0;           // entries with «к тому, что» twice or more
    std::size_t crowded = 0;               // entries with the frame in more than half the lines
    std::size_t voice3 = 0, voice3Girl = 0;
    std::size_t voice4 = 0, voice4Sei = 0;
    std::size_t voice5 = 0, voice5Nights = 0;
};

struct Result {
    std::vector<Fault> faults;
    std::array<LetterFigures, 256> letters{}; // by first byte of the keyword
    LetterFigures total;
};

Result Check(const std::vector<dictc::SourceEntry>& entries, const Lists& lists);

// "file:line: «keyword»: message" (UTF-8).
std::string Describe(const Fault& fault);
// The table of figures, one row a letter, with «!» where a figure is over the
// bar the dictionary keeps.
void WriteReport(std::ostream& out, const Result& result);

} // namespace dictcheck
