// lunavel-dictc: compiles the dictionary source into the program's tables.
//   lunavel-dictc --out FILE SOURCE...   write the generated C++ tables
//   lunavel-dictc --stats SOURCE...      entries, lines and bytes in figures
//   lunavel-dictc --dump SOURCE...       the built dictionary as JSON Lines
// Sources are read in the order given; that order is the table order.
#include "outputs.h"
#include "source_reader.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    std::string mode;
    std::string outFile;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stats" || arg == "--dump") {
            mode = arg;
        } else if (arg == "--out" && i + 1 < argc) {
            mode = arg;
            outFile = argv[++i];
        } else if (arg.starts_with("--")) {
            std::cerr << "lunavel-dictc: unknown option " << arg << "\n";
            return 2;
        } else {
            sources.push_back(arg);
        }
    }
    if (mode.empty() || sources.empty()) {
        std::cerr << "usage: lunavel-dictc (--out FILE | --stats | --dump) SOURCE...\n";
        return 2;
    }
    try {
        const auto entries = dictc::ReadSourceFiles(sources);
        if (mode == "--stats") {
            dictc::WriteStats(std::cout, entries);
        } else if (mode == "--dump") {
            dictc::WriteDump(std::cout, entries);
        } else {
            std::ostringstream generated;
            dictc::WriteTables(generated, entries, sources);
            // Rewrite only on change, so an unchanged dictionary recompiles nothing.
            std::ifstream old(outFile, std::ios::binary);
            std::ostringstream oldContent;
            oldContent << old.rdbuf();
            if (!old || oldContent.str() != generated.str()) {
                std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
                out << generated.str();
                if (!out) {
                    std::cerr << "lunavel-dictc: cannot write " << outFile << "\n";
                    return 1;
                }
            }
        }
    } catch (const dictc::SourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return std::cout ? 0 : 1;
}
