// The typed-query list against the keyword filter; see typed_queries.h.
#include "typed_queries.h"

#include "file_io.h"
#include "text.h"

#include "dreambook/cp1251.h"

#include <algorithm>
#include <sstream>

namespace dictcheck {

std::vector<dictc::SourceEntry> ReadTypedQueries(const std::string& path)
{
    std::istringstream in(dictc::ReadFile(path));
    std::vector<dictc::SourceEntry> queries;
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        // Every line is counted, including comments and blanks, so an error names the file's own
        // line.
        ++number;
        std::string_view query = line;
        // A comment after a query needs a space on both sides of the '#', so a '#' inside the
        // query text stays.
        if (const std::size_t comment = query.find(" # "); comment != std::string_view::npos)
            query = query.substr(0, comment);
        query = Trim(query);
        if (query.empty() || query.front() == '#')
            continue;
        const auto bytes = dreambook::cp1251::FromUtf8(query);
        // A character Windows-1251 lacks is rejected here, not passed on as the placeholder byte.
        if (!bytes || bytes->find(dreambook::cp1251::kNoCharacter) != std::string::npos)
            throw dictc::SourceError(path, number, "not UTF-8 text that Windows-1251 can hold");
        // The query is kept as an entry with no lines, so a fault can name its file and line the
        // same way as a dictionary entry.
        queries.push_back({*bytes, {}, path, number});
    }
    return queries;
}

std::string LoweredAsFilter(std::string_view typed)
{
    std::string lowered = dreambook::cp1251::Lower(typed);
    std::replace(lowered.begin(), lowered.end(), '\xB8', '\xE5'); // «ё» (and «Ё», lowered) as «е»
    return lowered;
}

void CheckTypedQueries(const std::vector<dictc::SourceEntry>& entries,
                       const std::vector<dictc::SourceEntry>& queries, QueryFigures& figures,
                       std::vector<Fault>& faults)
{
    std::vector<std::string_view> keywords;
    keywords.reserve(entries.size());
    for (const auto& e : entries)
        keywords.push_back(e.keyword);
    // Keywords are sorted as stored, without lowering. The entries vector must outlive these
    // views.
    std::sort(keywords.begin(), keywords.end());
    figures.checked = true;
    figures.queries = queries.size();
    for (const auto& q : queries) {
        // The keywords that begin with the query follow it in sorted order.
        const std::string lowered = LoweredAsFilter(q.keyword);
        // Any keyword that begins with the query sorts at or just after the first keyword not less
        // than it. So testing that one keyword is enough.
        const auto at = std::lower_bound(keywords.begin(), keywords.end(), lowered);
        if (at != keywords.end() && at->starts_with(lowered))
            ++figures.hits;
        else
            faults.push_back({&q, {}, "a typed query that shows no keyword in the filter"});
    }
}

} // namespace dictcheck
