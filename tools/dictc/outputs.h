// What the dictionary compiler writes: the generated C++ tables, the
// statistics report and the JSON Lines dump of the built dictionary.
#pragma once

#include "source_reader.h"

#include <ostream>
#include <string>
#include <vector>

namespace dictc {

void WriteTables(std::ostream& out, const std::vector<SourceEntry>& entries,
                 const std::vector<std::string>& sources);
void WriteStats(std::ostream& out, const std::vector<SourceEntry>& entries);
void WriteDump(std::ostream& out, const std::vector<SourceEntry>& entries);

} // namespace dictc
