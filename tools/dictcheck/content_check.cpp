// Dictionary content check; see content_check.h.
#include "content_check.h"

#include "file_io.h"
#include "templates.h"
#include "text.h"

#include "dreambook/cp1251.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace dictcheck {
namespace {

using dictc::SourceEntry;
using dreambook::cp1251::FromUtf8;
using dreambook::cp1251::Lower;
using dreambook::cp1251::ToUtf8;

// Sentences shorter than this many characters are never compared across entries, so short stock
// phrases are not reported as shared text.
constexpr std::size_t kMinSharedSentence = 40; // characters
// Length of the word grams in CheckSharedText: text counts as a shared run only when at least six
// consecutive words match another entry's.
constexpr std::size_t kRunWords = 6;
// A sentence needs at least this many words before it is passed to the TemplateFinder.
constexpr std::size_t kTemplateWords = 8;

// Word ids, so that runs and sentences compare as integers.
class Vocabulary {
public:
    // Returns the word's id. A word seen for the first time gets the map's size before insertion,
    // so ids run 0, 1, 2… in order of first sight. The transparent hash and equal_to<> let the
    // lookup take a string_view without building a std::string.
    std::uint32_t Id(std::string_view word)
    {
        if (const auto it = ids_.find(word); it != ids_.end())
            return it->second;
        // words_ keeps a view of the map's own key. Node-based unordered_map keeps keys in place
        // across rehashing, so the view stays valid and words_[id] turns an id back into its word.
        const auto it = ids_.emplace(std::string(word), static_cast<std::uint32_t>(ids_.size())).first;
        words_.push_back(it->first);
        return it->second;
    }
    // The id must come from Id() on this same vocabulary; it is not range-checked.
    std::string_view Word(std::uint32_t id) const { return words_[id]; }
    // Turns words into ids in order. Unseen words get new ids, so this also grows the vocabulary.
    std::vector<std::uint32_t> Ids(const std::vector<std::string_view>& words)
    {
        std::vector<std::uint32_t> out;
        out.reserve(words.size());
        for (const auto w : words)
            out.push_back(Id(w));
        return out;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids_;
    std::vector<std::string_view> words_; // keys of ids_, which stay in place
};

// The longest stretch of consecutive numbers in an ascending list: its first
// and last number.
std::pair<std::size_t, std::size_t> LongestStretch(const std::vector<std::size_t>& positions)
{
    // positions must not be empty, because positions[0] is read unchecked; in CheckSharedText each
    // list in hits holds at least one position. Example: {2,3,4,9,10} gives (2,4).
    std::pair<std::size_t, std::size_t> best{positions[0], positions[0]};
    std::size_t start = positions[0];
    // k runs one past the end so that the last stretch is also closed and compared.
    for (std::size_t k = 1; k <= positions.size(); ++k) {
        if (k < positions.size() && positions[k] == positions[k - 1] + 1)
            continue;
        // The comparison is strict, so of two equally long stretches the earlier one is kept.
        if (positions[k - 1] - start > best.second - best.first)
            best = {start, positions[k - 1]};
        if (k < positions.size())
            start = positions[k];
    }
    return best;
}

// FNV-1a style fold over the elements of a sequence, used to hash fixed-size grams of word ids as
// map keys.
struct SeqHash {
    template <class Seq> std::size_t operator()(const Seq& s) const
    {
        std::size_t h = 1469598103934665603ull;
        for (const auto v : s)
            h = (h ^ v) * 1099511628211ull;
        return h;
    }
};

class Checker {
public:
    // Computes EntryInfo for each entry, in the same order as entries_, and turns each allowed
    // phrase into lowered word ids; phrases that hold no words are dropped. Entries, lists and
    // queries are kept by reference or pointer, so they must outlive the Checker.
    Checker(const std::vector<SourceEntry>& entries, const Lists& lists,
            const std::vector<SourceEntry>* queries)
        : entries_(entries), lists_(lists), queries_(queries)
    {
        info_.reserve(entries.size());
        for (const auto& e : entries)
            info_.push_back(Describe(e));
        for (const auto& phrase : lists.allowedPhrases) {
            const std::string lowered = Lower(phrase);
            const auto ids = vocabulary_.Ids(Words(lowered));
            if (!ids.empty())
                phrases_.push_back(ids);
        }
    }

    // Runs the checks in order, then the figures. result_ is moved out at the end, so each Checker
    // yields one Result.
    Result Run()
    {
        CheckForm();
        CheckNumbersAndReferences();
        CheckHeadwordPairs();
        CheckListItems();
        CheckAuthorities();
        CheckSharedText();
        CheckVoices(entries_, info_, result_.voices, result_.faults);
        // Typed queries are checked only when a query list was passed, that is, when the pointer
        // is not null.
        if (queries_)
            CheckTypedQueries(entries_, *queries_, result_.queries, result_.faults);
        Figures();
        return std::move(result_);
    }

private:
    // A Fault points into the caller's entries vector, so a Result stays usable only while that
    // vector lives unchanged.
    void Add(std::size_t e, std::string message, std::optional<std::size_t> other = {})
    {
        Fault f{&entries_[e], {}, std::move(message)};
        if (other)
            f.others.push_back(&entries_[*other]);
        result_.faults.push_back(std::move(f));
    }
    std::string Place(std::size_t e) const { return dictcheck::Place(entries_[e]); }

    void CheckForm()
    {
        // A paragraph line opens with twelve spaces and a TAB. A list item opens with thirteen
        // spaces and then a non-blank character.
        static const std::string paragraph = std::string(12, ' ') + '\t';
        static const std::string item(13, ' ');
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const std::string& k = entries_[i].keyword;
            // front() and back() are read without a check, so every keyword is assumed to be
            // non-empty.
            if (k.front() == ' ' || k.back() == ' ' || k.find("  ") != std::string::npos)
                Add(i, "a keyword has no space at either end and no double space");
            const auto& lines = entries_[i].lines;
            for (std::size_t n = 0; n < lines.size(); ++n) {
                // Every source line ends with LF, so dropping the last byte leaves the visible
                // text.
                const std::string_view line(lines[n].data(), lines[n].size() - 1); // without LF
                if (Trim(line).empty())
                    continue;
                const std::string no = "line " + std::to_string(n + 1);
                // The first line must start with a non-blank character. Each later line needs one
                // of the two indents, and the byte at index 13 must not be blank; for a paragraph
                // that is the character after the TAB.
                if (n == 0) {
                    if (IsBlank(line.front()))
                        Add(i, no + " starts at the margin");
                } else if (!(line.starts_with(paragraph) || line.starts_with(item)) || IsBlank(line[13])) {
                    Add(i, no + " starts with twelve spaces and a TAB (a paragraph) or thirteen spaces (a "
                                "list item)");
                }
                // "Text. " passes, while "Text." and "Text.  " each give this fault.
                if (line.size() < 2 || line.back() != ' ' || IsBlank(line[line.size() - 2]))
                    Add(i, no + " ends with exactly one space");
            }
        }
    }

    // The first pass indexes keywords and gathers, for each symbol, the numbers in use. The second
    // pass checks each entry against them.
    void CheckNumbersAndReferences()
    {
        std::unordered_map<std::string, std::size_t> byKeyword;
        std::map<std::string, std::set<int>> numbers;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // emplace keeps the first index when a keyword occurs twice.
            byKeyword.emplace(entries_[i].keyword, i);
            numbers[info_[i].symbol].insert(info_[i].number);
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const EntryInfo& in = info_[i];
            // Example: with «X», «X2» and «X4», the entry «X4» reports that 3 is missing. The loop
            // stops at the first gap, so each entry gets at most one gap fault.
            if (in.number > 1) {
                if (!byKeyword.contains(in.symbol))
                    Add(i, "a further source without its bare keyword «" + ToUtf8(in.symbol) + "»");
                for (int n = 2; n < in.number; ++n) {
                    if (!numbers[in.symbol].contains(n)) {
                        Add(i, "a gap in the numbers: «" + ToUtf8(in.symbol) + std::to_string(n) +
                                   "» is missing");
                        break;
                    }
                }
            } else if (entries_[i].keyword != in.symbol) {
                Add(i, "the first source has no number; further ones count from 2");
            }
            // Only the first reference problem that applies is reported: a missing target, a
            // self-reference, a target that is itself a reference, or a target whose keyword
            // starts with this keyword. A numbered reference is reported as well as any of these.
            if (in.reference) {
                const auto target = byKeyword.find(*in.reference);
                if (in.number > 1)
                    Add(i, "a reference is never a numbered keyword");
                if (target == byKeyword.end())
                    Add(i, "refers to «" + ToUtf8(*in.reference) + "», which is not in the dictionary");
                else if (target->second == i)
                    Add(i, "refers to itself");
                else if (info_[target->second].reference)
                    Add(i, "refers to «" + ToUtf8(*in.reference) + "», which is itself a reference");
                else if (in.reference->starts_with(entries_[i].keyword))
                    Add(i,
                        "refers to «" + ToUtf8(*in.reference) +
                            "», which begins with this keyword: the filter shows both anyway",
                        target->second);
            } else if (!entries_[i].lines.empty()) {
                // An entry that was not parsed as a reference but opens with the reference wording
                // is reported, since its form did not match a reference.
                static const std::string see = W("Смотрите"), seeShort = W("См.");
                const std::string_view first = Trim(entries_[i].lines[0]);
                if (first.starts_with(see) || first.starts_with(seeShort))
                    Add(i, "a reference is the one line «Смотрите «keyword». » with a space at the end");
            }
        }
    }

    // One symbol under «X (Y)» and «Y X»: two full texts where one serves.
    void CheckHeadwordPairs()
    {
        // Bare keywords of full entries; a numbered one pairs through its bare one.
        const auto headword = [&](std::size_t i) { return info_[i].number == 1 && !info_[i].reference; };
        // Maps each unnumbered, non-reference keyword to its index.
        std::unordered_map<std::string, std::size_t> headwords;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (headword(i))
                headwords.emplace(entries_[i].keyword, i);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const std::string& keyword = entries_[i].keyword;
            if (!headword(i))
                continue;
            // For «X (Y)», the inner text is what lies between " (" and the closing ")". Example:
            // "A (B)" gives open=1 and inner=substr(3, 1)="B", so the code looks for a headword "B
            // A".
            const std::size_t open = keyword.find(" (");
            if (open == std::string::npos || open == 0 || !keyword.ends_with(')'))
                continue;
            const std::string inner = keyword.substr(open + 2, keyword.size() - open - 3);
            if (inner.empty())
                continue;
            // The pair is reported only at the «X (Y)» form, because the other form has no " ("
            // and is skipped above.
            if (const auto other = headwords.find(inner + " " + keyword.substr(0, open));
                other != headwords.end())
                Add(i,
                    "one symbol under two headwords, with " + Place(other->second) +
                        ": one text, and a reference from the other form where people type it",
                    other->second);
        }
    }

    // A list item given twice in one entry: two items whose first four words
    // are the same, whatever the case and the punctuation.
    void CheckListItems()
    {
        static const std::string item(13, ' ');
        constexpr std::size_t kItemWords = 4;
        // seen is cleared for every entry, so only repeats within one entry are found.
        std::map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            seen.clear();
            const auto& lines = entries_[i].lines;
            for (std::size_t n = 0; n < lines.size(); ++n) {
                // Only list-item lines count here: thirteen spaces and then a non-blank character.
                if (!lines[n].starts_with(item) || lines[n].size() <= item.size() ||
                    IsBlank(lines[n][item.size()]))
                    continue;
                const std::string lowered = Lower(lines[n]);
                const auto words = Words(lowered);
                if (words.empty())
                    continue;
                // The key is the first four lowered words, or all of them for a shorter item.
                const std::string opening = Joined(words, 0, std::min(words.size(), kItemWords));
                // The first line with a given opening stays in seen, so each repeat names that
                // first line.
                const auto [at, inserted] = seen.emplace(opening, n);
                if (!inserted)
                    Add(i, "line " + std::to_string(n + 1) + " repeats the list item of line " +
                               std::to_string(at->second + 1) + " («" + ToUtf8(opening) + " …»)");
            }
        }
    }

    // A pattern ending in '$' must match a whole word. Any other pattern only has to start at a
    // word boundary, so "Name" also matches "Names". The first hit ends all three loops, so an
    // entry gets at most one fault here.
    void CheckAuthorities()
    {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            bool found = false;
            for (const auto& line : entries_[i].lines) {
                for (const auto& pattern : lists_.authorities) {
                    const bool whole = pattern.ends_with('$');
                    const std::string_view name(pattern.data(), pattern.size() - (whole ? 1 : 0));
                    // Each occurrence is tried in turn, because an early one may sit inside a
                    // longer word.
                    for (std::size_t at = line.find(name); at != std::string::npos;
                         at = line.find(name, at + 1)) {
                        const bool startsWord =
                            at == 0 || !IsLetter(static_cast<unsigned char>(line[at - 1]));
                        const std::size_t end = at + name.size();
                        const bool endsWord =
                            end >= line.size() || !IsLetter(static_cast<unsigned char>(line[end]));
                        if (startsWord && (!whole || endsWord)) {
                            Add(i, "names «" + ToUtf8(name) +
                                       "»: the texts speak in this dictionary's own voices");
                            found = true;
                            break;
                        }
                    }
                    if (found)
                        break;
                }
                if (found)
                    break;
            }
        }
    }

    // Marks the words of a line that lie inside an allowed phrase.
    std::vector<bool> Covered(const std::vector<std::uint32_t>& ids) const
    {
        // Marks every word position inside any occurrence of any phrase; overlapping occurrences
        // just mark the same positions again.
        std::vector<bool> cover(ids.size(), false);
        for (const auto& p : phrases_) {
            if (p.size() > ids.size())
                continue;
            for (std::size_t i = 0; i + p.size() <= ids.size(); ++i)
                if (std::equal(p.begin(), p.end(), ids.begin() + static_cast<std::ptrdiff_t>(i)))
                    std::fill_n(cover.begin() + static_cast<std::ptrdiff_t>(i), p.size(), true);
        }
        return cover;
    }

    // done holds (entry, other) pairs already reported, so one pair of entries gives at most one
    // fault of each kind, however many sentences or runs match. The fault is filed at the entry
    // being scanned, and the other is the entry stored first.
    void Report(std::set<std::pair<std::size_t, std::size_t>>& done, std::size_t e, std::size_t other,
                const std::string& what, const std::string& text)
    {
        if (done.emplace(e, other).second)
            Add(e, what + " with " + Place(other) + ": «" + ToUtf8(text) + "»", other);
    }

    // One pass over the non-reference entries. Each line is lowered and split into sentences. Long
    // sentences are matched whole, sentences of eight or more words go to the template finder, and
    // six-word grams find shared runs between entries of different symbols.
    void CheckSharedText()
    {
        using Gram = std::array<std::uint32_t, kRunWords>;
        std::unordered_map<std::string, std::size_t> sentences;
        std::unordered_map<Gram, std::size_t, SeqHash> runs;
        TemplateFinder templates;
        std::unordered_map<std::string_view, std::uint32_t> symbols;
        std::set<std::pair<std::size_t, std::size_t>> sharedSentence, sharedRun;
        std::string lowered;
        std::vector<std::string_view> lineWords;
        std::vector<std::size_t> sentenceEnds; // in words
        std::vector<std::uint32_t> ids;
        // A capacity estimate only; the map still grows past it if needed.
        runs.reserve(entries_.size() * 64);

        for (std::size_t e = 0; e < entries_.size(); ++e) {
            if (info_[e].reference)
                continue;
            // Gives each distinct symbol a small id in order of first appearance, for the
            // TemplateFinder. The keys are views into info_, which does not change during the
            // pass.
            const std::uint32_t symbol =
                symbols.try_emplace(info_[e].symbol, static_cast<std::uint32_t>(symbols.size()))
                    .first->second;
            for (const auto& line : entries_[e].lines) {
                // lowered is reused from line to line. LowerCopy writes exactly as many bytes as
                // the line holds.
                lowered.resize(line.size());
                dreambook::cp1251::LowerCopy(line.data(), line.size(), lowered.data());
                lineWords.clear();
                sentenceEnds.clear();
                for (const auto s : Sentences(lowered)) {
                    if (s.size() >= kMinSharedSentence) {
                        const std::string norm = Normalized(s);
                        // The first entry to use a sentence owns it. A later entry with the same
                        // sentence is reported even when it shares the symbol, unlike runs below.
                        const auto [it, inserted] = sentences.try_emplace(norm, e);
                        if (!inserted && it->second != e)
                            Report(sharedSentence, e, it->second, "shares a sentence", norm);
                    }
                    AppendWords(s, lineWords);
                    sentenceEnds.push_back(lineWords.size());
                }
                ids.clear();
                for (const auto w : lineWords)
                    ids.push_back(vocabulary_.Id(w));
                std::size_t from = 0;
                // sentenceEnds holds running word counts, so each [from, to) range is one sentence
                // in ids. Templates therefore never cross a sentence boundary, while the grams
                // below can.
                for (const std::size_t to : sentenceEnds) {
                    if (to - from >= kTemplateWords)
                        templates.Add(static_cast<std::uint32_t>(e), symbol,
                                      std::span(ids).subspan(from, to - from));
                    from = to;
                }
                // A line with fewer than six words holds no gram.
                if (lineWords.size() < kRunWords)
                    continue;
                const auto cover = phrases_.empty() ? std::vector<bool>(ids.size(), false) : Covered(ids);
                // Hits of this line per other entry, as gram positions.
                std::map<std::size_t, std::vector<std::size_t>> hits;
                // A gram is skipped only when all six of its words lie inside allowed phrases; one
                // uncovered word keeps it. Only the first entry to use a gram is stored, and hits
                // record later entries of a different symbol.
                for (std::size_t i = 0; i + kRunWords <= ids.size(); ++i) {
                    if (std::all_of(cover.begin() + static_cast<std::ptrdiff_t>(i),
                                    cover.begin() + static_cast<std::ptrdiff_t>(i + kRunWords),
                                    [](bool b) { return b; }))
                        continue;
                    Gram g;
                    std::copy_n(ids.begin() + static_cast<std::ptrdiff_t>(i), kRunWords, g.begin());
                    const auto [it, inserted] = runs.try_emplace(g, e);
                    if (!inserted && it->second != e && info_[it->second].symbol != info_[e].symbol)
                        hits[it->second].push_back(i);
                }
                // Neighbouring hit positions join into one run. Example: grams at 3, 4 and 5 give
                // Joined(lineWords, 3, 11), the eight words 3 to 10. Only the longest stretch per
                // other entry per line is quoted.
                for (const auto& [other, positions] : hits) {
                    const auto [first, last] = LongestStretch(positions);
                    Report(sharedRun, e, other, "shares a run of words",
                           Joined(lineWords, first, last + kRunWords));
                }
            }
        }
        ReportTemplates(templates);
    }

    // One fault for each family of template sentences, at its first copy:
    // the first entry of another symbol than the family's first entry.
    void ReportTemplates(const TemplateFinder& templates)
    {
        constexpr std::size_t kNamed = 3; // other entries named in the message
        for (const auto& family : templates.Families()) {
            const auto& members = family.entries;
            // The fault goes to the first member whose symbol differs from the first member's.
            // *copy is read without a check, so each family is assumed to hold at least two
            // symbols.
            const auto copy = std::find_if(members.begin(), members.end(), [&](std::uint32_t e) {
                return info_[e].symbol != info_[members.front()].symbol;
            });
            Fault f{&entries_[*copy], {}, {}};
            std::string named;
            // others lists every other member, including members of the copy's own symbol. The
            // text names only the first three; five others read "A, B, C and 2 more".
            for (const std::uint32_t e : members) {
                if (e == *copy)
                    continue;
                if (f.others.size() < kNamed)
                    named += (f.others.empty() ? "" : ", ") + Place(e);
                f.others.push_back(&entries_[e]);
            }
            if (f.others.size() > kNamed)
                named += " and " + std::to_string(f.others.size() - kNamed) + " more";
            // The frame, with «…» for the words that change.
            std::string frame;
            // family.gap is the position of the word that varies, and firstVaries and secondVaries
            // tell whether that word and the next one change. Example: words "a b c d" with gap 1
            // and both varying give "a … d".
            for (std::size_t i = 0; i < family.words.size(); ++i) {
                const bool first = i == family.gap && family.firstVaries;
                const bool second = i == family.gap + 1 && family.secondVaries;
                if (second && family.firstVaries)
                    continue; // one «…» for two changing words
                if (i > 0)
                    frame += ' ';
                frame += first || second ? std::string_view("\x85") : vocabulary_.Word(family.words[i]);
            }
            f.message = "a template sentence (a word or two swapped) with " + named + " (" +
                        std::to_string(members.size()) + " entries): «" + ToUtf8(frame) + "»";
            result_.faults.push_back(std::move(f));
        }
    }

    // Per-letter figures keyed by the first byte of the keyword. Each entry is counted both in its
    // letter's row and in the total.
    void Figures()
    {
        static const std::string toWhat = W("к тому, что");
        static const std::string girl = W("Девушке"), forLove = W("Для любви"), sei = W("Сей сон");
        static const std::vector<std::string> nights = {W("понедельник"), W("вторник"),  W("на среду"),
                                                        W("в среду"),     W("со среды"), W("четверг"),
                                                        W("пятниц"),      W("суббот"),   W("воскресень")};
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            // The unsigned cast makes bytes above 127 index 128..255 instead of going negative.
            const unsigned char letter = static_cast<unsigned char>(entries_[e].keyword[0]);
            for (LetterFigures* f : {&result_.letters[letter], &result_.total}) {
                if (info_[e].reference) {
                    ++f->references;
                    continue;
                }
                ++f->entries;
                f->bytes += info_[e].bytes;
                std::string text;
                // An entry counts as crowded when it has at least two text lines and more than
                // half of them carry the omen frame. Example: 3 text lines with 2 framed gives 4 >
                // 3.
                std::size_t textLines = 0, framedLines = 0;
                for (const auto& line : entries_[e].lines) {
                    text += line;
                    if (Trim(line).empty())
                        continue;
                    ++textLines;
                    framedLines += Framed(line);
                    for (const auto s : Sentences(line)) {
                        ++f->sentences;
                        f->framed += Framed(s);
                    }
                }
                // toWhatTwice counts entries whose text holds the phrase more than once.
                std::size_t count = 0;
                for (std::size_t at = text.find(toWhat); at != std::string::npos;
                     at = text.find(toWhat, at + 1))
                    ++count;
                f->toWhatTwice += count > 1;
                f->crowded += textLines > 1 && framedLines * 2 > textLines;
                // An entry with no lines gets an empty first line, so the opening tests below come
                // out false.
                const std::string& first = entries_[e].lines.empty() ? std::string() : entries_[e].lines[0];
                // Entries numbered 3 and 4 are tested on how their first line opens. Entries
                // numbered 5 are tested for a weekday word anywhere in the lowered text.
                switch (info_[e].number) {
                case 3:
                    ++f->voice3;
                    f->voice3Girl += first.starts_with(girl) || first.starts_with(forLove);
                    break;
                case 4:
                    ++f->voice4;
                    f->voice4Sei += first.starts_with(sei);
                    break;
                case 5: {
                    ++f->voice5;
                    const std::string lowered = Lower(text);
                    f->voice5Nights += std::any_of(nights.begin(), nights.end(), [&](const std::string& n) {
                        return lowered.find(n) != std::string::npos;
                    });
                    break;
                }
                default:
                    break;
                }
            }
        }
    }

    // The omen frame: a dash, white space, «к» or «ко», white space.
    static bool Framed(std::string_view s)
    {
        // Looks at each dash in turn. The dash must be followed at once by at least one blank,
        // then «к» or «ко», then a blank or LF. "— к беде" matches, while "—к беде" and "— кот" do
        // not.
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '\x97' && s[i] != '\x96' && s[i] != '-')
                continue;
            std::size_t j = i + 1;
            if (j >= s.size() || !IsBlank(s[j]))
                continue;
            while (j < s.size() && IsBlank(s[j]))
                ++j;
            if (j < s.size() && s[j] == '\xEA') {
                ++j;
                if (j < s.size() && s[j] == '\xEE')
                    ++j;
                if (j < s.size() && (IsBlank(s[j]) || s[j] == '\n'))
                    return true;
            }
        }
        return false;
    }

    // entries_ and lists_ are references, so both must outlive the Checker.
    const std::vector<SourceEntry>& entries_;
    const Lists& lists_;
    const std::vector<SourceEntry>* queries_;
    // Kept in the same order as entries_ and indexed the same way.
    std::vector<EntryInfo> info_;
    Vocabulary vocabulary_;
    // Allowed phrases as sequences of word ids in vocabulary_.
    std::vector<std::vector<std::uint32_t>> phrases_;
    Result result_;
};

} // namespace

// Each item line reads "item | reason". Blank lines and lines starting with '#' are skipped. The
// item is trimmed and converted to Windows-1251. Line numbers count every line, skipped ones
// included.
std::vector<std::string> ReadList(const std::string& path)
{
    std::istringstream in(dictc::ReadFile(path)); // a list that cannot be read whole is an error
    std::vector<std::string> items;
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        const std::size_t bar = trimmed.find(" | ");
        // "word | why" gives the item "word". "word |" fails, because trimming removes the
        // trailing space, so " | " is not found.
        if (bar == std::string::npos || Trim(trimmed.substr(bar + 3)).empty())
            throw dictc::SourceError(path, number, "every item needs ' | ' and its reason");
        const auto bytes = FromUtf8(Trim(trimmed.substr(0, bar)));
        // Text with a character that Windows-1251 lacks is rejected, because the conversion puts
        // kNoCharacter in its place.
        if (!bytes || bytes->find(dreambook::cp1251::kNoCharacter) != std::string::npos)
            throw dictc::SourceError(path, number, "not UTF-8 text that Windows-1251 can hold");
        items.push_back(*bytes);
    }
    return items;
}

Result Check(const std::vector<SourceEntry>& entries, const Lists& lists,
             const std::vector<SourceEntry>* queries)
{
    // The Checker is a temporary, but the Result's faults point into entries, not into the
    // Checker.
    return Checker(entries, lists, queries).Run();
}

void WriteReport(std::ostream& out, const Result& result)
{
    // Shows "part/whole", adding "!" when part is more than a fifth of whole, and "-" when whole
    // is zero. Example: 3 of 10 gives "3/10!", since 15 > 10.
    auto share = [](std::size_t part, std::size_t whole) {
        if (whole == 0)
            return std::string("-");
        return std::to_string(part) + "/" + std::to_string(whole) + (part * 5 > whole ? "!" : "");
    };
    auto row = [&](const std::string& name, const LetterFigures& f) {
        // The share of framed sentences, with "!" above 40% (framed*5 > sentences*2). Example: 9
        // of 20 gives " 45.0%!".
        char frame[16] = "   -  ";
        if (f.sentences)
            std::snprintf(frame, sizeof frame, "%5.1f%%%s",
                          100.0 * static_cast<double>(f.framed) / static_cast<double>(f.sentences),
                          f.framed * 5 > f.sentences * 2 ? "!" : " ");
        char buf[256];
        // The mean is bytes per entry by integer division, or 0 when the letter has no entries.
        std::snprintf(buf, sizeof buf, "%7zu %4zu %8zu %5zu  %8s %6zu %7zu %8s %8s %8s\n", f.entries,
                      f.references, f.bytes, f.entries ? f.bytes / f.entries : 0, frame, f.toWhatTwice,
                      f.crowded, share(f.voice3Girl, f.voice3).c_str(), share(f.voice4Sei, f.voice4).c_str(),
                      share(f.voice5Nights, f.voice5).c_str());
        out << name << buf;
    };
    out << "letter entries refs    bytes  mean  «— к» %  тому>1 crowded  v3-open   v4-Сей  v5-week\n";
    // A row is printed only for first bytes that have at least one entry or reference, in byte
    // order.
    for (int b = 0; b < 256; ++b) {
        const LetterFigures& f = result.letters[static_cast<std::size_t>(b)];
        if (f.entries + f.references == 0)
            continue;
        const std::string letter = ToUtf8(std::string(1, static_cast<char>(b)));
        row(letter + "     ", f);
    }
    row("всего", result.total);
    const std::size_t all = result.total.entries + result.total.references;
    // Example: 12 references among 100 entries gives 120 > 100, so the warning is printed.
    if (result.total.references * 10 > all)
        out << "! references are more than 10% of all entries\n";
    WriteVoiceReport(out, result.voices);
    // "!" is added when fewer queries show a keyword than were typed.
    if (result.queries.checked)
        out << "typed queries: " << result.queries.queries << ", " << result.queries.hits << " show a keyword"
            << (result.queries.hits < result.queries.queries ? "!" : "") << "\n";
}

} // namespace dictcheck
