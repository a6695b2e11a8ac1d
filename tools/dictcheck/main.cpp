// lunavel-dictcheck: the content check of the dictionary source.
//   lunavel-dictcheck [--only LETTERS] [--quiet] [--lists DIR] [--queries FILE] SOURCE...
// Reads every source (as the compiler does: a source the compiler rejects is
// reported the same way), prints each fault as "file:line: «keyword»: what",
// then a table of figures per initial letter and per voice. --only shows only
// the faults that involve a keyword beginning with one of LETTERS; --quiet
// leaves out the figures; --lists names the folder of allowed_phrases.txt and
// authorities.txt; --queries names a list of typed queries, each of which
// must show a keyword in the filter.
// Exit status: 0 without faults; 1 with faults, with a file that cannot be
// read, a report that cannot be written, or any other error (said on stderr);
// 2 on bad usage.
#include "checked_output.h"
#include "content_check.h"
#include "file_io.h"

#include "dreambook/cp1251.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: lunavel-dictcheck [--only LETTERS] [--quiet] [--lists DIR] [--queries FILE] SOURCE...\n";

struct Options {
    std::string only;
    std::string lists = LUNAVEL_DICTCHECK_LISTS;
    std::optional<std::string> queries;
    bool quiet = false;
    std::vector<std::string> sources;
};

// Reads, checks and reports; the exit status.
int Run(const Options& options, const std::string& letters)
{
    const auto entries = dictc::ReadSourceFiles(options.sources);
    const dictcheck::Lists lists{dictcheck::ReadList(options.lists + "/allowed_phrases.txt"),
                                 dictcheck::ReadList(options.lists + "/authorities.txt")};
    std::optional<std::vector<dictc::SourceEntry>> queries;
    if (options.queries)
        queries = dictcheck::ReadTypedQueries(*options.queries);
    const auto result = dictcheck::Check(entries, lists, queries ? &*queries : nullptr);

    dictcheck::CheckedOutput out;
    std::size_t shown = 0;
    const auto involves = [&](const dictc::SourceEntry* e) {
        // Lowered, for a typed query written with a capital.
        return letters.find(dreambook::cp1251::LowerChar(e->keyword[0])) != std::string::npos;
    };
    for (const auto& f : result.faults) {
        if (!letters.empty() && !involves(f.entry) &&
            std::none_of(f.others.begin(), f.others.end(), involves))
            continue;
        out.Write(dictcheck::Describe(f) + "\n");
        ++shown;
    }
    if (!options.quiet) {
        std::ostringstream report;
        dictcheck::WriteReport(report, result);
        out.Write(report.str());
    }
    if (shown > 0)
        out.Write("lunavel-dictcheck: " + std::to_string(shown) + " fault(s)\n");
    if (const int error = out.Close(); error != 0) {
        std::cerr << "lunavel-dictcheck: cannot write the report to standard output: "
                  << dictc::SystemReason(error) << "\n";
        return 1;
    }
    return shown > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--only" || arg == "--lists" || arg == "--queries") && i + 1 < argc) {
            if (arg == "--queries")
                options.queries = argv[++i];
            else
                (arg == "--only" ? options.only : options.lists) = argv[++i];
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg.starts_with("--")) {
            std::cerr << "lunavel-dictcheck: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            options.sources.push_back(arg);
        }
    }
    if (options.sources.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const auto letters = dreambook::cp1251::FromUtf8(options.only);
    if (!letters) {
        std::cerr << "lunavel-dictcheck: --only takes letters in UTF-8\n";
        return 2;
    }
    try {
        return Run(options, *letters);
    } catch (const dictc::SourceError& e) {
        std::cerr << e.what() << "\n";
    } catch (const std::bad_alloc&) {
        std::cerr << "lunavel-dictcheck: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "lunavel-dictcheck: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "lunavel-dictcheck: stopped by an unexpected error\n";
    }
    return 1;
}
