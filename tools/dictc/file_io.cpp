// Checked whole-file reads and replacing writes; see file_io.h. What a path
// names is looked up (stat, or lstat for the output) before anything is
// opened; the descriptor is then checked again, so that a FIFO or a device
// put in a file's place between the two is refused rather than read. On
// POSIX systems reads open with O_NONBLOCK for the same reason: on a regular
// file it changes nothing.
#include "file_io.h"

#include "source_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace dictc {
namespace {

namespace fs = std::filesystem;

// The few system calls used here, under one name on every system.
namespace sys {
#if defined(_WIN32)
constexpr int kRead = _O_RDONLY | _O_BINARY | _O_NOINHERIT;
constexpr int kCreate = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT;
constexpr int kCreateMode = _S_IREAD | _S_IWRITE;
int Open(const char* file, int flags, int mode = 0)
{
    return ::_open(file, flags, mode);
}
long Read(int fd, char* buffer, std::size_t size)
{
    return ::_read(fd, buffer, static_cast<unsigned>(size));
}
long Write(int fd, const char* bytes, std::size_t size)
{
    return ::_write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int Close(int fd)
{
    return ::_close(fd);
}
bool RegularFileSize(int fd, std::size_t& size)
{
    struct _stat64 st;
    if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
        return false;
    size = static_cast<std::size_t>(st.st_size);
    return true;
}
#else
constexpr int kRead = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC;
constexpr int kCreateMode = 0666;
int Open(const char* file, int flags, int mode = 0)
{
    return ::open(file, flags, mode);
}
long Read(int fd, char* buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}
long Write(int fd, const char* bytes, std::size_t size)
{
    return ::write(fd, bytes, size);
}
int Close(int fd)
{
    return ::close(fd);
}
bool RegularFileSize(int fd, std::size_t& size)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<std::size_t>(st.st_size);
    return true;
}
#endif
} // namespace sys

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            sys::Close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Closes now; false (with errno set) when closing reports an error.
    bool Close() { return fd_ < 0 || sys::Close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// "a FIFO", "a directory", ...: what a path names when that is not a
// regular file.
std::string KindName(fs::file_type type)
{
    switch (type) {
    case fs::file_type::directory:
        return "a directory";
    case fs::file_type::fifo:
        return "a FIFO (named pipe)";
    case fs::file_type::character:
        return "a character device";
    case fs::file_type::block:
        return "a block device";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::symlink:
        return "a symbolic link";
    default:
        return "not a regular file";
    }
}

// Why a read failed, if it did.
struct ReadFailure {
    enum class Stage { None, Open, NotRegular, Read, TooLarge } stage = Stage::None;
    int error = 0;
    std::string kind; // for NotRegular: what the file is instead
};

ReadFailure ReadAll(const std::string& file, std::string& content)
{
    std::error_code looked;
    const fs::file_type type = fs::status(file, looked).type();
    if (type != fs::file_type::regular && type != fs::file_type::not_found && !looked)
        return {ReadFailure::Stage::NotRegular, 0, KindName(type)};
    errno = 0;
    const Descriptor fd(sys::Open(file.c_str(), sys::kRead));
    if (!fd)
        return {ReadFailure::Stage::Open, errno ? errno : EIO, {}};
    std::size_t size = 0;
    if (!sys::RegularFileSize(fd.get(), size))
        return {ReadFailure::Stage::NotRegular, 0, "not a regular file"};
    content.clear();
    if (size <= kMaxFileBytes)
        content.reserve(size);
    char buffer[1 << 16];
    for (;;) {
        errno = 0;
        const long n = sys::Read(fd.get(), buffer, sizeof buffer);
        if (n < 0)
            return {ReadFailure::Stage::Read, errno ? errno : EIO, {}};
        if (n == 0)
            return {}; // the end of the file
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > kMaxFileBytes)
            return {ReadFailure::Stage::TooLarge, 0, {}};
    }
}

std::string TemporaryName(const std::string& target)
{
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return target + suffix;
}

// Why `output` may not be written over, or "" when it may: what it names
// itself, without following a symbolic link.
std::string OutputRefusal(const std::string& output)
{
    std::error_code looked;
    const fs::file_status status = fs::symlink_status(output, looked);
    switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
        return {};
    case fs::file_type::symlink: {
        std::error_code target;
        return fs::exists(fs::status(output, target)) ? "a symbolic link"
                                                      : "a symbolic link to nothing (dangling)";
    }
    default:
        return looked ? "a path that cannot be looked up (" + looked.message() + ")"
                      : KindName(status.type());
    }
}

} // namespace

std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}

std::string ReadFile(const std::string& file)
{
    std::string content;
    switch (const ReadFailure failure = ReadAll(file, content); failure.stage) {
    case ReadFailure::Stage::None:
        return content;
    case ReadFailure::Stage::Open:
        throw SourceError(file, "cannot open the file: " + SystemReason(failure.error));
    case ReadFailure::Stage::NotRegular:
        throw SourceError(file,
                          "not read: it is " + failure.kind + "; a dictionary source is a regular file");
    case ReadFailure::Stage::Read:
        throw SourceError(file, "cannot read the file: " + SystemReason(failure.error));
    case ReadFailure::Stage::TooLarge:
        throw SourceError(file, "the file is larger than " + std::to_string(kMaxFileBytes >> 20) +
                                    " MiB; no dictionary source is that large");
    }
    return content;
}

std::optional<std::string> ReadFileIfReadable(const std::string& file)
{
    std::string content;
    if (ReadAll(file, content).stage != ReadFailure::Stage::None)
        return std::nullopt;
    return content;
}

void CheckOutputTarget(const std::string& output, const std::vector<std::string>& sources)
{
    if (const std::string refusal = OutputRefusal(output); !refusal.empty())
        throw SourceError(output, "not written: the output is " + refusal +
                                      "; --out names a regular file or one that does not exist yet");
    std::error_code looked;
    if (!fs::exists(fs::symlink_status(output, looked)))
        return; // a new file is no source
    for (const std::string& source : sources) {
        std::error_code ignored; // a source that cannot be looked up is reported when it is read
        if (fs::equivalent(output, source, ignored))
            throw SourceError(output, "not written: the output is the source " + source +
                                          " (the same file); the compiler never writes over its input");
    }
}

void ReplaceFile(const std::string& target, const std::string& content)
{
    const fs::path folder = fs::path(target).parent_path();
    const std::string where = folder.empty() ? std::string(".") : folder.string();

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = TemporaryName(target);
        errno = 0;
        fd = sys::Open(temporary.c_str(), sys::kCreate, sys::kCreateMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw SourceError(target,
                          "cannot create a new file in " + where + ": " + SystemReason(errno ? errno : EIO));
    Descriptor out(fd);

    // From here on, any failure removes the new file.
    const auto fail = [&](const std::string& what) {
        out.Close();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw SourceError(target, what);
    };
    const auto reason = [](int error) { return SystemReason(error ? error : EIO); };
    for (std::size_t written = 0; written < content.size();) {
        errno = 0;
        const long n = sys::Write(out.get(), content.data() + written, content.size() - written);
        if (n <= 0)
            fail("cannot write " + temporary + ": " + reason(errno));
        written += static_cast<std::size_t>(n);
    }
    errno = 0;
    if (!out.Close())
        fail("cannot write " + temporary + ": " + reason(errno));
    // The target was checked before the work began; what stands there now is
    // replaced only if it is still a regular file, or nothing.
    if (const std::string refusal = OutputRefusal(target); !refusal.empty())
        fail("not replaced: the output has become " + refusal);
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed)
        fail("cannot replace the file with " + temporary + ": " + reason(renamed.value()));
}

} // namespace dictc
