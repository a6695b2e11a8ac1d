// The dictionary content check: faults between entries that the compiler cannot
// see (shared sentences, shared runs of words, template sentences with a word
// swapped, numbered keywords without their bare one, references to nothing or
// to a keyword their own name begins, one symbol under «X (Y)» and «Y X», a
// list item twice in an entry, named authorities, the text form, the limits of
// the voices, typed queries that show nothing), and figures per initial letter
// and per voice that say how the texts read.
//
// Entries come from the compiler's source reader (Windows-1251); the check
// works on those bytes and gives its messages in UTF-8.
#pragma once

#include "fault.h"
#include "source_reader.h"
#include "typed_queries.h"
#include "voices.h"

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
    Voices voices;
    QueryFigures queries;
};

// `queries` (from ReadTypedQueries) may be null: no typed-query list.
Result Check(const std::vector<dictc::SourceEntry>& entries, const Lists& lists,
             const std::vector<dictc::SourceEntry>* queries = nullptr);

// The table of figures, one row a letter, with «!» where a figure is over the
// bar the dictionary keeps; then the figures per voice and of the typed queries.
void WriteReport(std::ostream& out, const Result& result);

} // namespace dictcheck
