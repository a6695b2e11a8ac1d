// Template sentence families; see templates.h.
#include "templates.h"

#include <algorithm>
#include <numeric>

namespace dictcheck {
namespace {

// Folds value v into the running hash h. The result depends on the order of the values, so a chain
// of words read left to right gives a different hash from the same words read right to left.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v)
{
    // splitmix64's finaliser over the running hash and the next value.
    std::uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// One frame of one sentence.
struct Frame {
    // The hash of the sentence with the words at gap and gap + 1 left out. Equal frames give equal
    // hashes, but equal hashes are checked again word by word.
    std::uint64_t hash;
    std::uint32_t sentence;
    std::uint32_t gap;
};

class Components {
public:
    // Each sentence starts as its own set, its own root.
    explicit Components(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0u); }
    std::uint32_t Find(std::uint32_t x)
    {
        while (parent_[x] != x)
            x = parent_[x] = parent_[parent_[x]];
        return x;
    }
    void Join(std::uint32_t a, std::uint32_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a != b)
            parent_[std::max(a, b)] = std::min(a, b); // the root is the family's first sentence
    }

private:
    std::vector<std::uint32_t> parent_;
};

} // namespace

void TemplateFinder::Add(std::uint32_t entry, std::uint32_t symbol, std::span<const std::uint32_t> words)
{
    // begin is words_.size() taken before the insert below, so it points at this sentence's first
    // word. The words are copied, so the caller's span may die after the call.
    sentences_.push_back(
        {entry, symbol, static_cast<std::uint32_t>(words_.size()), static_cast<std::uint32_t>(words.size())});
    words_.insert(words_.end(), words.begin(), words.end());
}

std::span<const std::uint32_t> TemplateFinder::WordsOf(const Sentence& s) const
{
    return std::span(words_).subspan(s.begin, s.size);
}

std::vector<TemplateFinder::Family> TemplateFinder::Families() const
{
    std::vector<Frame> frames;
    frames.reserve(words_.size());
    std::vector<std::uint64_t> prefix, suffix;
    for (std::uint32_t s = 0; s < sentences_.size(); ++s) {
        const auto w = WordsOf(sentences_[s]);
        const std::size_t n = w.size();
        // A gap needs two words, so a sentence of one word has no frame. A sentence of two words
        // has one frame with nothing on either side, so all two-word sentences share that frame.
        if (n < 2)
            continue;
        // The length seeds both chains (n for the prefix, ~n for the suffix), so sentences of
        // different lengths part at once. The two seeds differ, so the same words before and after
        // a gap do not hash alike.
        prefix.assign(n + 1, n);
        suffix.assign(n + 1, ~std::uint64_t{n});
        for (std::size_t i = 0; i < n; ++i)
            prefix[i + 1] = Mix(prefix[i], w[i]);
        for (std::size_t i = n; i-- > 0;)
            suffix[i] = Mix(suffix[i + 1], w[i]);
        // p runs from 0 to n - 2, giving n - 1 frames. The gap's position p is mixed in too. For
        // words a b c d at p = 1, the frame is Mix(Mix(Mix(4, a), Mix(~4, d)), 1).
        for (std::uint32_t p = 0; p + 1 < n; ++p)
            frames.push_back({Mix(Mix(prefix[p], suffix[p + 2]), p), s, p});
    }
    // Within one hash the frames come in ascending sentence order, so the head of a run is its
    // lowest sentence.
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.sentence < b.sentence;
    });

    // The sentences of one hash that truly share the first one's frame (a
    // differing one can only be a hash collision, and is left out).
    const auto sameFrame = [&](const Frame& a, const Frame& b) {
        const auto x = WordsOf(sentences_[a.sentence]), y = WordsOf(sentences_[b.sentence]);
        if (a.gap != b.gap || x.size() != y.size())
            return false;
        return std::equal(x.begin(), x.begin() + a.gap, y.begin()) &&
               std::equal(x.begin() + a.gap + 2, x.end(), y.begin() + a.gap + 2);
    };

    struct Group {
        std::uint32_t sentence, gap, size;
        bool firstVaries, secondVaries;
    };
    std::vector<Group> groups;
    Components components(sentences_.size());
    std::vector<bool> inFamily(sentences_.size(), false);
    for (std::size_t i = 0; i < frames.size();) {
        std::size_t j = i + 1;
        while (j < frames.size() && frames[j].hash == frames[i].hash)
            ++j;
        // A hash held by one frame has no partner to compare with.
        if (j - i >= 2) {
            const Frame& head = frames[i];
            const Sentence& first = sentences_[head.sentence];
            const auto fw = WordsOf(first);
            bool firstVaries = false, secondVaries = false, symbols = false;
            std::uint32_t size = 0;
            // The head matches itself, so size counts it. The flags compare every member's gap
            // words with the head's.
            for (std::size_t k = i; k < j; ++k) {
                if (!sameFrame(head, frames[k]))
                    continue;
                const Sentence& s = sentences_[frames[k].sentence];
                const auto sw = WordsOf(s);
                firstVaries |= sw[head.gap] != fw[head.gap];
                secondVaries |= sw[head.gap + 1] != fw[head.gap + 1];
                symbols |= s.symbol != first.symbol;
                ++size;
            }
            // Exact copies, where neither gap word varies, are not taken. Neither is a template
            // repeated only within one symbol.
            if ((firstVaries || secondVaries) && symbols) {
                for (std::size_t k = i; k < j; ++k) {
                    if (!sameFrame(head, frames[k]))
                        continue;
                    // Joining every match to the head lets families chain: if A shares one frame
                    // with B, and B shares another with C, then all three form one family.
                    components.Join(head.sentence, frames[k].sentence);
                    inFamily[frames[k].sentence] = true;
                }
                groups.push_back({head.sentence, head.gap, size, firstVaries, secondVaries});
            }
        }
        i = j;
    }

    // Families by their root, the lowest sentence, so in the order of the source.
    std::vector<std::uint32_t> familyOf(sentences_.size(), UINT32_MAX);
    std::vector<Family> families;
    std::vector<std::uint32_t> bestSize;
    for (std::uint32_t s = 0; s < sentences_.size(); ++s) {
        if (!inFamily[s])
            continue;
        const std::uint32_t root = components.Find(s);
        // Sentences are visited in ascending order and the root is the lowest of its set, so the
        // first member met is the root. Families are therefore created in source order.
        if (familyOf[root] == UINT32_MAX) {
            familyOf[root] = static_cast<std::uint32_t>(families.size());
            families.emplace_back();
            bestSize.push_back(0);
        }
        auto& entries = families[familyOf[root]].entries;
        // This only drops a repeat of the entry just added. The full sort and unique below remove
        // any duplicates that are not adjacent.
        if (entries.empty() || entries.back() != sentences_[s].entry)
            entries.push_back(sentences_[s].entry);
    }
    for (const Group& g : groups) {
        const std::uint32_t f = familyOf[components.Find(g.sentence)];
        // The first group always wins, since bestSize starts at 0. On a tie the earlier group in
        // hash order stays, because only a strictly larger size replaces it.
        if (g.size <= bestSize[f])
            continue;
        bestSize[f] = g.size;
        const auto w = WordsOf(sentences_[g.sentence]);
        families[f].words.assign(w.begin(), w.end());
        families[f].gap = g.gap;
        families[f].firstVaries = g.firstVaries;
        families[f].secondVaries = g.secondVaries;
    }
    for (auto& f : families) {
        std::sort(f.entries.begin(), f.entries.end());
        f.entries.erase(std::unique(f.entries.begin(), f.entries.end()), f.entries.end());
    }
    // Every family holds at least one sentence, so front() exists. After the sort above it is the
    // family's lowest entry.
    std::sort(families.begin(), families.end(),
              [](const Family& a, const Family& b) { return a.entries.front() < b.entries.front(); });
    return families;
}

} // namespace dictcheck
