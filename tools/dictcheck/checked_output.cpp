// Checked writes to standard output; see checked_output.h.
#include "checked_output.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace dictcheck {

void CheckedOutput::Write(std::string_view text)
{
    if (error_ != 0)
        return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        error_ = errno != 0 ? errno : EIO;
}

int CheckedOutput::Close()
{
    if (error_ != 0)
        return error_;
    errno = 0;
    if (std::fflush(stdout) != 0)
        return error_ = errno != 0 ? errno : EIO;
    // The stream stays open (the runtime flushes it again at exit, with
    // nothing left to write); closing its descriptor reports what the system
    // could not finish writing.
    errno = 0;
    if (::close(STDOUT_FILENO) != 0 && errno != EBADF)
        return error_ = errno != 0 ? errno : EIO;
    return 0;
}

} // namespace dictcheck
