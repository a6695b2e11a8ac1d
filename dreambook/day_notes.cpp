// The note for each day of the month and the status-bar legend. The notes are
// written with Latin look-alike letters (C a c e o p x y) in place of the
// Cyrillic ones, and that spelling is kept byte for byte. The
// strings are UTF-8 here and Windows-1251 for the program.
#include "day_notes.h"

#include "cp1251.h"

namespace dreambook {
namespace {

// The notes in day order, element 0 for day 1. The look-alike letters are plain ASCII, and the
// Cyrillic letters all have Windows-1251 bytes, so each string converts without becoming
// kNoCharacter.
constexpr const char* kNotesUtf8[kDaysInMonth] = {
    " Cны в этoт дeнь иcпoлняютcя в тoчнocти и пpeдзнaмeнyют дoбpoe.",     // 1
    "Cны пycтыe и ничeгo нe знaчaщиe.",                                    // 2
    " Cны быcтpo иcпoлнимыe.",                                             // 3
    "Cны cбывaютcя нecкopo.",                                              // 4
    "Cны xopoшeгo знaчeния.",                                              // 5
    "Cны cбывaютcя, нo нecкopo.",                                          // 6
    "Cны cчacтливыe, нo нe cлeдyeт никoмy o ниx paccкaзывaть.",            // 7
    "Cны вeдyт к иcпoлнeнию жeлaния.",                                     // 8
    "Cны cбывaютcя и cкopo oбeщaют ycпex.",                                // 9
    "Cны cбывaютcя, нo вeдyт к нeпpиятнocтям.",                            // 10
    "Cны cбывaютcя в тeчeниe 11-ти днeй и вeдyт к paдocти.",               // 11
    "Cны быcтpo и блaгoпpиятнo иcпoлняютcя.",                              // 12
    "Cны вeдyт к нeпpиятнocтям.",                                          // 13
    "Cны нeyдaчны.",                                                       // 14
    "Cны cбyдyтcя cкopo и oчeнь блaгoпpиятнo.",                            // 15
    "Cны нe cбывaютcя и никaкoгo знaчeния нe имeют.",                      // 16
    "Cны oбeщaют ycпex и иcпoлняютcя в тeчeниe двaдцaти днeй.",            // 17
    "Cны вeдyт к пpибыли и oбнoвкaм.",                                     // 18
    "Cны вeдyт к ceмeйным нeпpятнocтям.",                                  // 19
    "Cны cкopo иcпoлняютcя.",                                              // 20
    "Cны cбывaютcя в тeчeниe 11-ти днeй и вeдyт к paдocти.",               // 21
    "Cны пpeдyпpeждaют нeпpиятнocти.",                                     // 22
    "Cны cкopo cбывaютcя.",                                                // 23
    "Cны paдocтныe и cкopo иcпoлняютcя.",                                  // 24
    "Cны лжи и oбмaнa.",                                                   // 25
    "Cны yдoвoльcтвия и зaбaвы.",                                          // 26
    "Cны бeccмыcлeнны, бecцвeтны и никaкoгo знaчeния нe имeют.",           // 27
    "Cны oбeщaют нeкoтopыe зaтpyднeния и cбывaютcя в тeчeниe 30-ти днeй.", // 28
    "Cны нe иcпoлняютcя.",                                                 // 29
    "Cны фaнтacтичны и нe вceгдa и нe cкopo cбывaютcя.",                   // 30
    "Cны любoвныx пoбeд и нacлaждeний cбывaютcя в тeчeниe 15-ти днeй.",    // 31
};

constexpr const char* kLegendUtf8 = "Индексы слов означают, что толкования взяты из разных баз.";

// Builds all 31 Windows-1251 notes in one pass. value() throws std::bad_optional_access if a
// literal were not valid UTF-8, so a broken note fails at its first use.
std::array<std::string, kDaysInMonth> Convert()
{
    std::array<std::string, kDaysInMonth> notes;
    for (int i = 0; i < kDaysInMonth; ++i)
        notes[i] = cp1251::FromUtf8(kNotesUtf8[i]).value();
    return notes;
}

} // namespace

const std::array<std::string, kDaysInMonth>& DayNotes()
{
    // A function-local static is initialised once, on the first call and safely across threads, so
    // Convert runs once and the returned reference stays valid for the rest of the program.
    static const std::array<std::string, kDaysInMonth> notes = Convert();
    return notes;
}

const std::string& DayNote(int day)
{
    // day - 1 maps days 1..31 to indices 0..30, so day 31 reads element 30. Day 0 wraps to the
    // largest size_t and day 32 gives 31, and at() throws std::out_of_range for both.
    return DayNotes().at(static_cast<std::size_t>(day - 1));
}

const std::string& Legend()
{
    // Converted once, on the first call, like the notes.
    static const std::string legend = cp1251::FromUtf8(kLegendUtf8).value();
    return legend;
}

std::string DayNoteForSpeech(std::string_view note)
{
    // Each replacement swaps one byte for one byte, so the copy keeps its length and every other
    // position. Cyrillic bytes are at 0xC0 and above and match no case, so a note already in
    // Cyrillic comes back unchanged. For example, "Cны" keeps its last two bytes and only its
    // leading 'C' becomes 0xD1.
    std::string out(note);
    for (char& c : out) {
        switch (c) {
        case 'C':
            c = '\xD1';
            break; // С
        case 'a':
            c = '\xE0';
            break; // а
        case 'c':
            c = '\xF1';
            break; // с
        case 'e':
            c = '\xE5';
            break; // е
        case 'o':
            c = '\xEE';
            break; // о
        case 'p':
            c = '\xF0';
            break; // р
        case 'x':
            c = '\xF5';
            break; // х
        case 'y':
            c = '\xF3';
            break; // у
        default:
            break;
        }
    }
    return out;
}

} // namespace dreambook
