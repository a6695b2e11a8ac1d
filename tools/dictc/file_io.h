// Whole-file reads and writes for the dictionary compiler, each checked to the
// end. A read that fails or stops early, and a write that cannot be completed,
// throw SourceError naming the file and the system's reason. A written file
// replaces its target only once it is complete, so a failed write leaves the
// previous file as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace dictc {

// No source is ever this large; a special file such as /dev/zero stops here.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

// The whole content of a file, or SourceError.
std::string ReadFile(const std::string& file);
// The whole content of a file, or nothing if it cannot be read for any reason.
std::optional<std::string> ReadFileIfReadable(const std::string& file);

// Writes `content` to a new file in the target's folder and renames it over
// `target` once it is closed. On failure the new file is removed and
// SourceError is thrown; the target stays as it was.
void ReplaceFile(const std::string& target, const std::string& content);

// The system's text for an errno value.
std::string SystemReason(int error);

} // namespace dictc
