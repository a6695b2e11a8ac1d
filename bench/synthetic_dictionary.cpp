// lunavel-synthdict: writes a synthetic dictionary source of a given size, for
// the benchmarks only (the program never sees it):
//   lunavel-synthdict COUNT OUT.jsonl
// The entries look like the real ones where speed depends on it: initial
// letters of keywords in the real proportions, numbered further sources,
// multi-word keywords, text sizes around 400 bytes with a long tail to about
// 5,400, Russian letter frequencies, the real line layout (paragraph indent of
// twelve spaces and a TAB, list items, lines ending in a space), and the common
// words in about the real share of texts ("сон" in about a fifth, "деньги" in
// about one in a hundred). The same COUNT always gives the same file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A small generator written out here in full, so the output is the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        state_ += 0x9E3779B97F4A7C15ull; // splitmix64
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Unit() * static_cast<double>(n)); }
    bool Chance(double p) { return Unit() < p; }

private:
    std::uint64_t state_;
};

struct Weighted {
    std::string_view item;
    double weight;
};

std::string_view Pick(Random& r, const std::vector<Weighted>& items, double total)
{
    double x = r.Unit() * total;
    for (const auto& w : items) {
        if (x < w.weight)
            return w.item;
        x -= w.weight;
    }
    return items.back().item;
}

double Total(const std::vector<Weighted>& items)
{
    double t = 0;
    for (const auto& w : items)
        t += w.weight;
    return t;
}

// Keywords per initial letter in the real master list.
const std::vector<Weighted> kInitials = {
    {"а", 177}, {"б", 350}, {"в", 272}, {"г", 215}, {"д", 192}, {"е", 34},  {"ж", 83},
    {"з", 150}, {"и", 103}, {"к", 556}, {"л", 205}, {"м", 335}, {"н", 182}, {"о", 300},
    {"п", 721}, {"р", 228}, {"с", 261}, {"т", 152}, {"у", 100}, {"ф", 70},  {"х", 52},
    {"ц", 35},  {"ч", 58},  {"ш", 78},  {"щ", 16},  {"э", 24},  {"ю", 6},   {"я", 37},
};

// Letters of the texts in their real shares (per mille), for made-up words.
const std::vector<Weighted> kConsonants = {
    {"т", 53}, {"н", 44}, {"с", 41}, {"в", 35}, {"р", 35}, {"к", 29}, {"л", 26},
    {"д", 23}, {"м", 23}, {"п", 20}, {"б", 14}, {"з", 13}, {"г", 12}, {"ч", 10},
    {"ж", 9},  {"х", 6},  {"ш", 6},  {"щ", 3},  {"ц", 2},  {"ф", 1},
};
const std::vector<Weighted> kVowels = {
    {"о", 82}, {"е", 68}, {"а", 50}, {"и", 49}, {"у", 25}, {"ы", 15}, {"я", 14}, {"ю", 6}, {"э", 1},
};
const std::vector<Weighted> kEndings = {
    {"", 30}, {"ь", 14}, {"й", 9}, {"м", 8}, {"х", 6}, {"т", 6}, {"ть", 6}, {"ет", 5}, {"ой", 5}, {"ие", 4},
};

// The commonest words of the real texts, with their counts per 1,000 words;
// made-up words fill the rest.
const std::vector<Weighted> kWords = {
    {"к", 50},      {"и", 24},        {"в", 21},        {"вы", 12},
    {"или", 11},    {"на", 11},       {"не", 10},       {"с", 10},
    {"о", 9},       {"если", 9},      {"во", 8},        {"сне", 8},
    {"что", 7},     {"от", 6},        {"вас", 5},       {"за", 4},
    {"то", 4},      {"из", 3},        {"сон", 1.2},     {"но", 3},
    {"которое", 3}, {"которые", 3},   {"по", 3},        {"вам", 3},
    {"а", 2},       {"тому", 2},      {"себя", 2},      {"говорит", 2},
    {"кто", 2},     {"сулит", 2},     {"он", 2},        {"предвещает", 2},
    {"у", 2},       {"обещает", 2},   {"его", 2},       {"доме", 2},
    {"без", 2},     {"видеть", 2},    {"себе", 1},      {"чем", 1},
    {"снится", 1},  {"делах", 1},     {"жизни", 1},     {"предупреждает", 1},
    {"это", 1},     {"человека", 1},  {"как", 1},       {"дела", 1},
    {"часто", 1},   {"перед", 1},     {"после", 1},     {"когда", 1},
    {"для", 1},     {"вода", 0.4},    {"деньги", 0.06}, {"дорога", 0.3},
    {"дом", 0.5},   {"радость", 0.4}, {"болезнь", 0.3}, {"встреча", 0.3},
};

std::size_t Characters(std::string_view utf8)
{
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

class Generator {
public:
    explicit Generator(std::uint64_t seed) : r_(seed) {}

    std::string MadeUpWord(std::string_view first = {})
    {
        std::string w(first);
        const std::size_t syllables = 1 + r_.Below(4);
        for (std::size_t i = 0; i < syllables; ++i) {
            if (!(i == 0 && !first.empty()))
                w += Pick(r_, kConsonants, consonants_);
            w += Pick(r_, kVowels, vowels_);
        }
        w += Pick(r_, kEndings, endings_);
        return w;
    }

    std::string Word()
    {
        if (r_.Chance(0.62))
            return std::string(Pick(r_, kWords, words_));
        return MadeUpWord();
    }

    std::string Keyword()
    {
        std::string k = MadeUpWord(Pick(r_, kInitials, initials_));
        if (r_.Chance(0.16))
            k += " " + MadeUpWord();
        else if (r_.Chance(0.04))
            k += ", " + MadeUpWord();
        else if (r_.Chance(0.04))
            k += " (" + MadeUpWord() + ")";
        return k;
    }

    // Text size: a skewed spread with a median near 340 bytes and a long tail.
    std::size_t TextBytes()
    {
        const double u = r_.Unit();
        if (u < 0.003)
            return 0;
        const double base = 170 + 330 * r_.Unit() * r_.Unit() * 1.8;
        const double tail = r_.Chance(0.08) ? 800 + 4500 * r_.Unit() * r_.Unit() * r_.Unit() : 0;
        return static_cast<std::size_t>(base + tail);
    }

    // Lines of about the given size in the real layout; Windows-1251 length is
    // counted in characters, which is what the program stores.
    std::vector<std::string> Lines(std::size_t bytes)
    {
        std::vector<std::string> lines;
        std::size_t written = 0;
        std::string line;
        std::size_t chars = 0;
        auto add = [&](const std::string& s, std::size_t n) {
            line += s;
            chars += n;
        };
        auto end = [&](bool full) {
            add(full ? "." : "", full ? 1 : 0);
            add(" ", 1);
            lines.push_back(line);
            written += chars + 1;
            line.clear();
            chars = 0;
        };
        const std::size_t lineLength = 60 + r_.Below(40);
        while (written + chars < bytes) {
            if (chars == 0 && !lines.empty()) {
                if (r_.Chance(0.18))
                    add("            \t", 13);
                else if (r_.Chance(0.05))
                    add("             ", 13);
            }
            const std::string w = Word();
            add(w, Characters(w));
            if (chars >= lineLength) {
                end(r_.Chance(0.1));
            } else if (r_.Chance(0.06)) {
                add(",", 1);
                add(" ", 1);
            } else {
                add(" ", 1);
            }
        }
        if (chars > 0)
            end(true);
        if (!lines.empty() && r_.Chance(0.3))
            lines.push_back(r_.Chance(0.5) ? "" : "             ");
        return lines;
    }

    Random& random() { return r_; }

private:
    Random r_;
    double initials_ = Total(kInitials);
    double consonants_ = Total(kConsonants);
    double vowels_ = Total(kVowels);
    double endings_ = Total(kEndings);
    double words_ = Total(kWords);
};

std::string Json(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '\t')
            out += "\\t";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + '"';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: lunavel-synthdict COUNT OUT.jsonl\n";
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    if (count < 1 || count > 1000000) {
        std::cerr << "lunavel-synthdict: COUNT must be 1 to 1000000\n";
        return 2;
    }
    Generator g(0x4C756E6176656Cull + static_cast<std::uint64_t>(count));
    std::set<std::string> keywords;
    std::string out = "# Synthetic dictionary for the benchmarks, written by lunavel-synthdict.\n";
    while (keywords.size() < static_cast<std::size_t>(count)) {
        std::string k = g.Keyword();
        if (Characters(k) > 46 || !keywords.insert(k).second)
            continue;
        const auto entry = [&](const std::string& keyword) {
            out += "{\"keyword\": " + Json(keyword) + ", \"lines\": [";
            const auto lines = g.Lines(g.TextBytes());
            for (std::size_t i = 0; i < lines.size(); ++i)
                out += (i ? ", " : "") + Json(lines[i]);
            out += "]}\n";
        };
        entry(k);
        // Further sources of the same symbol: "ананас2", "ананас3".
        for (int source = 2; source <= 6 && keywords.size() < static_cast<std::size_t>(count); ++source) {
            if (!g.random().Chance(source == 2 ? 0.33 : 0.3))
                break;
            const std::string numbered = k + std::to_string(source);
            if (keywords.insert(numbered).second)
                entry(numbered);
        }
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out;
    if (!file) {
        std::cerr << "lunavel-synthdict: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
