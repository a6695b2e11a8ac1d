// lunavel-dictc: compiles the dictionary source into the program's tables.
//   lunavel-dictc --out FILE SOURCE...   write the generated C++ tables
//   lunavel-dictc --stats SOURCE...      entries, lines and bytes in figures
//   lunavel-dictc --dump SOURCE...       the built dictionary as JSON Lines
// Sources are read in the order given; that order is the table order. Only
// regular files are read, and --out must name a regular file that is none of
// the sources, or a new one: anything else is refused before anything is
// read or written. The exit code is 0 only when every source was read whole
// and the output written whole: 1 for a bad source, a refused output or a
// failed write, 2 for a bad command line.
// Messages go to the standard error as "file:line: error: ...", or
// "file: error: ..." when no line applies.
#include "file_io.h"
#include "outputs.h"
#include "source_reader.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace {

constexpr const char* kUsage = "usage: lunavel-dictc (--out FILE | --stats | --dump) SOURCE...\n";

int UsageError(const std::string& message)
{
    std::cerr << "lunavel-dictc: error: " << message << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
#if defined(SIGXFSZ)
    // Past a file-size limit, a write fails with a reason to report instead of
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    std::string mode;
    std::string outFile;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stats" || arg == "--dump" || arg == "--out") {
            if (!mode.empty())
                return UsageError("give one of --out, --stats and --dump, once");
            mode = arg;
            if (arg == "--out") {
                if (i + 1 == argc || std::string_view(argv[i + 1]).empty())
                    return UsageError("--out needs a file name");
                outFile = argv[++i];
                if (outFile.starts_with("--"))
                    return UsageError("--out needs a file name, not the option " + outFile);
            }
        } else if (arg.starts_with("--")) {
            return UsageError("unknown option " + arg);
        } else {
            sources.push_back(arg);
        }
    }
    if (mode.empty())
        return UsageError("give one of --out, --stats and --dump");
    if (sources.empty())
        return UsageError("no dictionary source given");
    try {
        if (mode == "--out")
            dictc::CheckOutputTarget(outFile, sources);
        const auto entries = dictc::ReadSourceFiles(sources);
        if (mode == "--out") {
            std::ostringstream generated;
            dictc::WriteTables(generated, entries, sources);
            // Rewrite only on change, so an unchanged dictionary recompiles nothing.
            if (dictc::ReadFileIfReadable(outFile) != generated.str())
                dictc::ReplaceFile(outFile, generated.str());
            return 0;
        }
        std::ostringstream report;
        if (mode == "--stats")
            dictc::WriteStats(report, entries);
        else
            dictc::WriteDump(report, entries);
        const std::string text = report.str();
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            std::cerr << "lunavel-dictc: error: cannot write the standard output: "
                      << dictc::SystemReason(errno ? errno : EIO) << "\n";
            return 1;
        }
    } catch (const dictc::SourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "lunavel-dictc: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
