// Reads the dictionary source (JSON Lines, UTF-8; see data/README.md) into
// Windows-1251 entries, checking every rule the program relies on. The first
// problem found stops the read with a SourceError naming the file and the line,
// or the file alone when the problem is the whole file's (it cannot be read,
// or it holds no entry).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace dictc {

struct SourceEntry {
    std::string keyword;            // Windows-1251
    std::vector<std::string> lines; // Windows-1251, each ending with LF
    std::string file;
    std::size_t line = 0;
};

class SourceError : public std::runtime_error {
public:
    // "file:line: error: message"
    SourceError(const std::string& file, std::size_t line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": error: " + message)
    {
    }
    // "file: error: message", for a problem of the file as a whole
    SourceError(const std::string& file, const std::string& message)
        : std::runtime_error(file + ": error: " + message)
    {
    }
};

inline constexpr std::size_t kMaxTextBytes = 31999;

// Parses one file's content. `file` names it in messages. A UTF-8 byte-order
// mark at the very start is skipped; a file without entries is an error.
std::vector<SourceEntry> ReadSource(const std::string& file, const std::string& content);

// Reads the files in order and checks keywords are unique across all of them.
// Every read is checked to the end of the file.
std::vector<SourceEntry> ReadSourceFiles(const std::vector<std::string>& files);

} // namespace dictc
