// lunavel-dictcheck: the content check of the dictionary source.
//   lunavel-dictcheck [--only LETTERS] [--quiet] [--lists DIR] SOURCE...
// Reads every source (as the compiler does: a source the compiler rejects is
// reported the same way), prints each fault as "file:line: «keyword»: what",
// then a table of figures per initial letter. --only shows only the faults
// that involve a keyword beginning with one of LETTERS; --quiet leaves out the
// table; --lists names the folder of allowed_phrases.txt and authorities.txt.
// Exit status: 0 without faults, 1 with faults, 2 on bad usage.
#include "content_check.h"

#include "dreambook/cp1251.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string only;
    std::string lists = LUNAVEL_DICTCHECK_LISTS;
    bool quiet = false;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--only" || arg == "--lists") && i + 1 < argc) {
            (arg == "--only" ? only : lists) = argv[++i];
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg.starts_with("--")) {
            std::cerr << "lunavel-dictcheck: unknown option " << arg << "\n";
            return 2;
        } else {
            sources.push_back(arg);
        }
    }
    if (sources.empty()) {
        std::cerr << "usage: lunavel-dictcheck [--only LETTERS] [--quiet] [--lists DIR] SOURCE...\n";
        return 2;
    }
    const auto letters = dreambook::cp1251::FromUtf8(only);
    if (!letters) {
        std::cerr << "lunavel-dictcheck: --only takes letters in UTF-8\n";
        return 2;
    }
    try {
        const auto entries = dictc::ReadSourceFiles(sources);
        const dictcheck::Lists lists_{dictcheck::ReadList(lists + "/allowed_phrases.txt"),
                                      dictcheck::ReadList(lists + "/authorities.txt")};
        const auto result = dictcheck::Check(entries, lists_);
        std::size_t shown = 0;
        for (const auto& f : result.faults) {
            const auto involves = [&](const dictc::SourceEntry* e) {
                return e && letters->find(e->keyword[0]) != std::string::npos;
            };
            if (!letters->empty() && !involves(f.entry) && !involves(f.other))
                continue;
            std::cout << dictcheck::Describe(f) << "\n";
            ++shown;
        }
        if (!quiet)
            dictcheck::WriteReport(std::cout, result);
        if (shown > 0) {
            std::cout << "lunavel-dictcheck: " << shown << " fault(s)\n";
            return 1;
        }
    } catch (const dictc::SourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
