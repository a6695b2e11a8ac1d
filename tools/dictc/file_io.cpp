// Checked whole-file reads and replacing writes; see file_io.h.
#include "file_io.h"

#include "source_reader.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace dictc {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Why a read failed, if it did.
struct ReadFailure {
    enum class Stage { None, Open, Read, TooLarge } stage = Stage::None;
    int error = 0;
};

ReadFailure ReadAll(const std::string& file, std::string& content)
{
    errno = 0;
    const FilePtr f(std::fopen(file.c_str(), "rb"));
    if (!f)
        return {ReadFailure::Stage::Open, errno ? errno : EIO};
    content.clear();
    char buffer[1 << 16];
    for (;;) {
        errno = 0;
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        content.append(buffer, n);
        if (content.size() > kMaxFileBytes)
            return {ReadFailure::Stage::TooLarge, 0};
        if (n < sizeof buffer) {
            if (std::ferror(f.get()))
                return {ReadFailure::Stage::Read, errno ? errno : EIO};
            return {}; // the end of the file
        }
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

void ReplaceFile(const std::string& target, const std::string& content)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(target).parent_path();
    const std::string where = folder.empty() ? std::string(".") : folder.string();

    std::string temporary;
    FilePtr out;
    for (int attempt = 0; attempt < 16 && !out; ++attempt) {
        temporary = TemporaryName(target);
        errno = 0;
        out.reset(std::fopen(temporary.c_str(), "wbx"));
        if (!out && errno != EEXIST)
            break;
    }
    if (!out)
        throw SourceError(target,
                          "cannot create a new file in " + where + ": " + SystemReason(errno ? errno : EIO));

    // From here on, any failure removes the new file.
    const auto fail = [&](const std::string& what, int error) {
        out.reset();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw SourceError(target, what + ": " + SystemReason(error ? error : EIO));
    };
    errno = 0;
    if (std::fwrite(content.data(), 1, content.size(), out.get()) != content.size() ||
        std::fflush(out.get()) != 0)
        fail("cannot write " + temporary, errno);
    errno = 0;
    if (std::fclose(out.release()) != 0)
        fail("cannot write " + temporary, errno);
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed)
        fail("cannot replace the file with " + temporary, renamed.value());
}

} // namespace dictc
