// The five voices of the dictionary and how their entries read.
//
// The voice of an entry is its keyword's number: none is voice 1, «2» voice 2,
// … «5» voice 5; references belong to no voice. An entry's opening family is
// the first two words of its first line, lower-cased, each cut to its first
// five letters (words are runs of letters and hyphens): «Видеть во сне …»
// opens the family «видет во», «В семейном толковании» and «В семейных снах»
// both «в семей».
//
// From the entries of each voice come the figures (entries, the three largest
// opening families; voice 2's «Если вы» and therapy words, voice 4's «Кто …,
// тому …» sentences, voice 5's moon phases) and the limits a voice keeps. A
// share is checked only in a voice of at least kMinVoiceEntries entries:
//   voices 2–5: no opening family in more than 20% of the voice's entries;
//   voice 3: the family «в семей» in at most 8%;
//   voice 4: a sentence «Кто …, тому …» in at most 25% of the entries;
//   voice 5: a moon phase named in at most 40% of the entries;
// and, in any voice-5 entry, never all four moon phases.
#pragma once

#include "fault.h"
#include "text.h"

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace dictcheck {

inline constexpr int kVoices = 5;
inline constexpr std::size_t kMinVoiceEntries = 20;

struct Opening {
    std::string family; // Windows-1251
    std::size_t entries = 0;
};

struct VoiceFigures {
    std::size_t entries = 0;
    std::vector<Opening> openings; // the three largest families, largest first
    // voice 2
    std::size_t ifYou = 0;               // entries holding «Если вы»
    std::array<std::size_t, 4> jargon{}; // words границ…, партнер…, ресурс…, проработ…
    // voice 4
    std::size_t whoThen = 0; // entries holding a sentence «Кто …, тому …»
    // voice 5
    std::size_t moon = 0, allFourPhases = 0; // entries naming a moon phase; all four
};

// Index 1..kVoices; [0] stays empty.
using Voices = std::array<VoiceFigures, kVoices + 1>;

// The opening family of a first line (Windows-1251).
std::string OpeningFamily(std::string_view firstLine);

// Counts the figures of every voice and adds a fault for every limit passed.
void CheckVoices(const std::vector<dictc::SourceEntry>& entries, const std::vector<EntryInfo>& info,
                 Voices& figures, std::vector<Fault>& faults);

// The figures per voice, with «!» on a share over its limit.
void WriteVoiceReport(std::ostream& out, const Voices& figures);

} // namespace dictcheck
