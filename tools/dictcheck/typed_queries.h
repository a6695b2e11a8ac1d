// The typed-query list: queries as people type them into the keyword filter,
// one a line (UTF-8; blank lines and lines starting with '#' are skipped,
// anything after " # " is a comment, white space at either end is not part of
// the query). A query shows a keyword when, lowered as the filter lowers what
// the user typed (Windows-1251 lower case, «ё» read as «е»), it begins at least
// one keyword of the dictionary; references are keywords too. A query that
// shows nothing is a fault.
#pragma once

#include "fault.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dictcheck {

struct QueryFigures {
    bool checked = false;
    std::size_t queries = 0, hits = 0;
};

// Reads the list. Each query is held as an entry without text lines (keyword:
// the query in Windows-1251, with its file and line), so that its faults name
// it as they name entries. Throws dictc::SourceError naming file and line.
std::vector<dictc::SourceEntry> ReadTypedQueries(const std::string& path);

// What the filter compares with the keywords for a typed text.
std::string LoweredAsFilter(std::string_view typed);

// Adds a fault for every query that shows no keyword.
void CheckTypedQueries(const std::vector<dictc::SourceEntry>& entries,
                       const std::vector<dictc::SourceEntry>& queries, QueryFigures& figures,
                       std::vector<Fault>& faults);

} // namespace dictcheck
