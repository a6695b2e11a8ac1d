// Whole-file reads and writes for the dictionary compiler, each checked to the
// end. Only regular files are read or replaced: what is not one (a folder, a
// FIFO, a device, a socket) is refused before it is opened, so nothing blocks
// on a FIFO or drains a device. A read that fails or stops early, and a write
// that cannot be completed, throw SourceError naming the file and the
// system's reason. A written file replaces its target only once it is
// complete, so a failed write leaves the previous file as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dictc {

// No source is ever this large.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

// The whole content of a regular file (a symbolic link to one will do), or
// SourceError.
std::string ReadFile(const std::string& file);
// The whole content of a regular file, or nothing if it cannot be read for
// any reason.
std::optional<std::string> ReadFileIfReadable(const std::string& file);

// Throws SourceError unless `output` may be written over: it must not exist
// yet, or be a regular file itself (not a symbolic link), and it must not be
// any of `sources`, under any name. Reads nothing.
void CheckOutputTarget(const std::string& output, const std::vector<std::string>& sources);

// Writes `content` to a new file in the target's folder and renames it over
// `target` once it is closed, provided the target is still absent or a
// regular file. On failure the new file is removed and SourceError is thrown;
// the target stays as it was.
void ReplaceFile(const std::string& target, const std::string& content);

// The system's text for an errno value.
std::string SystemReason(int error);

} // namespace dictc
