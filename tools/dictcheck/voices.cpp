// Voice figures and limits; see voices.h.
#include "voices.h"

#include "dreambook/cp1251.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace dictcheck {
namespace {

using dreambook::cp1251::ToUtf8;

// Each opening word is cut to this many characters before lowering; Windows-1251 text has one byte
// per letter.
constexpr std::size_t kFamilyLetters = 5;

// Limits as fractions part/whole: a share is over when count * whole > entries * part.
struct Limit {
    // part/whole is the greatest share allowed, so kFamilyLimit {1, 5} allows 1/5 of a voice's
    // entries.
    std::size_t part, whole;
    // Compares by integer products, so no rounding is involved. With 25 entries and {1, 5}: a
    // count of 5 gives 25 > 25, which is false; a count of 6 gives 30 > 25, which is over. Below
    // kMinVoiceEntries nothing is ever over.
    bool Over(std::size_t count, std::size_t entries) const
    {
        return entries >= kMinVoiceEntries && count * whole > entries * part;
    }
};
constexpr Limit kFamilyLimit{1, 5};   // 20%, voices 2–5
constexpr Limit kFamilyLimit3{2, 25}; // 8%, «в семей» in voice 3
constexpr Limit kWhoThenLimit{1, 4};  // 25%, voice 4
constexpr Limit kMoonLimit{2, 5};     // 40%, voice 5

// One decimal place, so 3 of 40 gives "7.5%". A zero whole prints "0.0%" instead of dividing by
// zero.
std::string Percent(std::size_t part, std::size_t whole)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%",
                  whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
    return buf;
}
// Count, whole and percent together, for example "3/40 (7.5%)".
std::string Share(std::size_t part, std::size_t whole)
{
    return std::to_string(part) + "/" + std::to_string(whole) + " (" + Percent(part, whole) + ")";
}

// Whole words «если вы» in lower-cased text.
bool HasIfYou(std::string_view lowered)
{
    static const std::string ifYou = W("если вы");
    // The search restarts one byte after each hit, so a later whole-word occurrence is still found
    // when an earlier one sits inside a longer word.
    for (std::size_t at = lowered.find(ifYou); at != std::string_view::npos;
         at = lowered.find(ifYou, at + 1)) {
        const std::size_t end = at + ifYou.size();
        // Both neighbours must be non-letters or the text's ends, so the phrase must not be part
        // of a longer word on either side.
        if ((at == 0 || !IsLetter(static_cast<unsigned char>(lowered[at - 1]))) &&
            (end == lowered.size() || !IsLetter(static_cast<unsigned char>(lowered[end]))))
            return true;
    }
    return false;
}

// A sentence that begins with the word «Кто» and holds «, тому».
bool HasWhoThen(const std::vector<std::string>& lines)
{
    static const std::string who = W("Кто"), then = W(", тому");
    for (const auto& line : lines) {
        for (const auto s : Sentences(line)) {
            // The sentence must start with the word itself. A letter right after it means a longer
            // word, and that sentence is skipped.
            if (!s.starts_with(who) ||
                (s.size() > who.size() && IsLetter(static_cast<unsigned char>(s[who.size()]))))
                continue;
            for (std::size_t at = s.find(then); at != std::string_view::npos; at = s.find(then, at + 1)) {
                const std::size_t end = at + then.size();
                // Only the side after «, тому» is checked for a word end; the comma already bounds
                // the start.
                if (end == s.size() || !IsLetter(static_cast<unsigned char>(s[end])))
                    return true;
            }
        }
    }
    return false;
}

// The moon phases that lower-cased words name: full, new, growing, waning.
std::array<bool, 4> MoonPhases(const std::vector<std::string_view>& words)
{
    static const std::string full = W("полнолун"), fresh = W("новолун"), growing = W("растущ"),
                             waning = W("убывающ"), moon = W("лун");
    std::array<bool, 4> named{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto w = words[i];
        named[0] |= w.starts_with(full);
        named[1] |= w.starts_with(fresh);
        // «растущ…» and «убывающ…» count only when the next word starts with «лун». Full and new
        // moon count on their own.
        if (i + 1 < words.size() && words[i + 1].starts_with(moon)) {
            named[2] |= w.starts_with(growing);
            named[3] |= w.starts_with(waning);
        }
    }
    return named;
}

void AddFault(std::vector<Fault>& faults, const std::vector<dictc::SourceEntry>& entries,
              const std::vector<std::size_t>& involved, std::string message)
{
    // The first involved entry becomes the fault's own entry and the rest are others. Every caller
    // passes a non-empty list: Over is true only for a count above zero.
    Fault f{&entries[involved.front()], {}, std::move(message)};
    for (std::size_t k = 1; k < involved.size(); ++k)
        f.others.push_back(&entries[involved[k]]);
    faults.push_back(std::move(f));
}

} // namespace

// Reading «В семейном толковании»: «В» is kept whole and «семейном» is cut to «семей». Lowered,
// the family is «в семей».
std::string OpeningFamily(std::string_view firstLine)
{
    std::string family;
    int words = 0;
    std::size_t i = 0;
    // Stops after two words. A line with one word gives a one-word family, and a line with none
    // gives an empty string.
    while (i < firstLine.size() && words < 2) {
        const auto isPart = [&](std::size_t k) {
            return IsLetter(static_cast<unsigned char>(firstLine[k])) || firstLine[k] == '-';
        };
        if (!isPart(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < firstLine.size() && isPart(end))
            ++end;
        std::string_view word = firstLine.substr(i, end - i);
        i = end;
        // Hyphens are stripped at both ends of a word. A run of hyphens only is skipped and is not
        // counted as a word.
        while (!word.empty() && word.front() == '-')
            word.remove_prefix(1);
        while (!word.empty() && word.back() == '-')
            word.remove_suffix(1);
        if (word.empty())
            continue;
        // The space goes only between the first and second word.
        if (words++ > 0)
            family += ' ';
        family += dreambook::cp1251::Lower(word.substr(0, kFamilyLetters));
    }
    return family;
}

// The first pass counts figures and groups entries per voice. The second pass checks shares
// against each voice's full entry count, which is known only after the first pass.
void CheckVoices(const std::vector<dictc::SourceEntry>& entries, const std::vector<EntryInfo>& info,
                 Voices& figures, std::vector<Fault>& faults)
{
    static const std::array<std::string, 4> jargon = {W("границ"), W("партнер"), W("ресурс"), W("проработ")};
    std::array<std::map<std::string, std::vector<std::size_t>>, kVoices + 1> families;
    std::array<std::vector<std::size_t>, kVoices + 1> whoThen, moon;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const int v = info[e].number;
        // References and numbers outside 1..kVoices count in no voice and are never checked.
        if (info[e].reference || v < 1 || v > kVoices)
            continue;
        VoiceFigures& f = figures[static_cast<std::size_t>(v)];
        ++f.entries;
        const auto& lines = entries[e].lines;
        if (!lines.empty()) {
            // A first line without letters yields no family and joins no group.
            if (std::string family = OpeningFamily(lines[0]); !family.empty())
                families[static_cast<std::size_t>(v)][family].push_back(e);
        }
        if (v == 4 && HasWhoThen(lines)) {
            ++f.whoThen;
            whoThen[4].push_back(e);
        }
        if (v != 2 && v != 5)
            continue;
        std::string lowered;
        for (const auto& l : lines)
            lowered += dreambook::cp1251::Lower(l);
        const auto words = Words(lowered);
        if (v == 2) {
            // A bool adds one per entry, so ifYou counts entries. jargon, by contrast, counts
            // every matching word.
            f.ifYou += HasIfYou(lowered);
            for (const auto w : words)
                for (std::size_t k = 0; k < jargon.size(); ++k)
                    f.jargon[k] += w.starts_with(jargon[k]);
        } else {
            const auto phases = MoonPhases(words);
            if (std::any_of(phases.begin(), phases.end(), [](bool b) { return b; })) {
                ++f.moon;
                moon[5].push_back(e);
            }
            // This check does not depend on kMinVoiceEntries: a single entry naming all four
            // phases is a fault even in a small voice.
            if (std::all_of(phases.begin(), phases.end(), [](bool b) { return b; })) {
                ++f.allFourPhases;
                AddFault(faults, entries, {e},
                         "names all four moon phases: an esoteric entry names only the signs that matter "
                         "for its symbol");
            }
        }
    }

    static const std::string family3 = W("в семей");
    for (int v = 1; v <= kVoices; ++v) {
        const auto u = static_cast<std::size_t>(v);
        VoiceFigures& f = figures[u];
        std::vector<Opening> all;
        // Families come out in the map's key order. The stable sort below keeps that order among
        // families of equal size.
        for (const auto& [family, list] : families[u]) {
            all.push_back({family, list.size()});
            const std::string what = "the opening «" + ToUtf8(family) + "» stands in " +
                                     Share(list.size(), f.entries) + " of the voice-" + std::to_string(v) +
                                     " entries";
            // Voice 1 is exempt from the 20% limit.
            if (v >= 2 && kFamilyLimit.Over(list.size(), f.entries))
                AddFault(faults, entries, list, what + "; no opening is shared by more than 20% of them");
            // A voice-3 family «в семей» can draw two faults, one for each limit it passes.
            if (v == 3 && family == family3 && kFamilyLimit3.Over(list.size(), f.entries))
                AddFault(faults, entries, list, what + "; this one opens at most 8% of them");
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const Opening& a, const Opening& b) { return a.entries > b.entries; });
        // Only the three largest families are kept for the report.
        all.resize(std::min<std::size_t>(all.size(), 3));
        f.openings = std::move(all);
    }
    // Only voice 4 has whoThen counted, and only voice 5 has moon counted, so both checks use
    // those voices' figures.
    if (kWhoThenLimit.Over(figures[4].whoThen, figures[4].entries))
        AddFault(faults, entries, whoThen[4],
                 "a sentence «Кто …, тому …» stands in " + Share(figures[4].whoThen, figures[4].entries) +
                     " of the voice-4 entries; at most 25% of them");
    if (kMoonLimit.Over(figures[5].moon, figures[5].entries))
        AddFault(faults, entries, moon[5],
                 "a moon phase is named in " + Share(figures[5].moon, figures[5].entries) +
                     " of the voice-5 entries; at most 40% of them");
}

void WriteVoiceReport(std::ostream& out, const Voices& figures)
{
    // The report recomputes the same limits as CheckVoices, so each «!» matches a fault that was
    // raised.
    static const std::string family3 = W("в семей");
    out << "voice entries  the three largest opening families\n";
    for (int v = 1; v <= kVoices; ++v) {
        const VoiceFigures& f = figures[static_cast<std::size_t>(v)];
        char head[32];
        // The voice is left-aligned in five columns and the entry count right-aligned in seven.
        std::snprintf(head, sizeof head, "%-5d %7zu ", v, f.entries);
        out << head;
        for (const Opening& o : f.openings) {
            const bool over = (v >= 2 && kFamilyLimit.Over(o.entries, f.entries)) ||
                              (v == 3 && o.family == family3 && kFamilyLimit3.Over(o.entries, f.entries));
            out << " «" << ToUtf8(o.family) << "» " << Percent(o.entries, f.entries) << (over ? "!" : "");
        }
        out << "\n";
    }
    const VoiceFigures& v2 = figures[2];
    out << "voice 2: «Если вы» in " << Share(v2.ifYou, v2.entries) << "; words границ… " << v2.jargon[0]
        << ", партнер… " << v2.jargon[1] << ", ресурс… " << v2.jargon[2] << ", проработ… " << v2.jargon[3]
        << "\n";
    const VoiceFigures& v4 = figures[4];
    out << "voice 4: «Кто …, тому …» in " << Share(v4.whoThen, v4.entries)
        << (kWhoThenLimit.Over(v4.whoThen, v4.entries) ? "!" : "") << "\n";
    const VoiceFigures& v5 = figures[5];
    out << "voice 5: a moon phase in " << Share(v5.moon, v5.entries)
        << (kMoonLimit.Over(v5.moon, v5.entries) ? "!" : "") << ", all four in " << v5.allFourPhases
        << (v5.allFourPhases ? "!" : "") << "\n";
}

} // namespace dictcheck
