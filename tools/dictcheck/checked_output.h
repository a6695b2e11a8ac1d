// Standard output with every write checked. The first write that fails keeps
// the system's reason and nothing more is written; Close() flushes and closes
// standard output and tells whether everything reached it, so a report lost on
// a full disk or a closed pipe is never taken for a report given.
#pragma once

#include <string_view>

namespace dictcheck {

class CheckedOutput {
public:
    void Write(std::string_view text);
    // 0 when every byte was written, flushed and the output closed; else the
    // errno value of the first failure. Nothing may be written after it.
    int Close();

private:
    int error_ = 0;
};

} // namespace dictcheck
