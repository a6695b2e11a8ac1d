// Template sentences: sentences of the same length that differ from a
// sentence of another symbol only inside two neighbouring words («Полное
// солнце над крышей …» beside «Полная луна над крышей …»).
//
// Every sentence is filed under each of its frames: its words with the pair
// at positions p, p + 1 left out (n - 1 frames for n words). Sentences that
// share a frame, hold at least two different fillers for the gap and belong to
// at least two symbols are near-copies of each other. Near-copies joined
// through any shared frame form one family, which is reported once however
// many entries it holds. The frames are hashed and sorted, so time grows as
// n log n and memory linearly in the number of words: a thousand entries built
// on one sentence make one family, not half a million pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dictcheck {

class TemplateFinder {
public:
    // Files one sentence (word ids) of an entry of a symbol (ids of the caller's).
    void Add(std::uint32_t entry, std::uint32_t symbol, std::span<const std::uint32_t> words);

    struct Family {
        std::vector<std::uint32_t> entries; // distinct, ascending
        // The frame shared by the most sentences of the family: one such
        // sentence's words, and which words of the gap differ between them.
        std::vector<std::uint32_t> words;
        std::size_t gap = 0; // the gap is words[gap], words[gap + 1]
        bool firstVaries = false, secondVaries = false;
    };
    // The families, ordered by their first entry.
    std::vector<Family> Families() const;

private:
    struct Sentence {
        std::uint32_t entry, symbol, begin, size;
    };
    std::span<const std::uint32_t> WordsOf(const Sentence& s) const;

    std::vector<Sentence> sentences_;
    std::vector<std::uint32_t> words_; // all sentences' words, end to end
};

} // namespace dictcheck
