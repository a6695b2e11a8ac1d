// A fault the content check reports: the entry it names, the other entries it
// involves (the check's --only option shows a fault when any of them begins
// with a letter asked for), and what is wrong, in UTF-8.
#pragma once

#include "source_reader.h"

#include <string>
#include <vector>

namespace dictcheck {

struct Fault {
    const dictc::SourceEntry* entry = nullptr;
    std::vector<const dictc::SourceEntry*> others;
    std::string message;
};

// "file:line «keyword»" (UTF-8), naming another entry inside a message.
std::string Place(const dictc::SourceEntry& e);
// "file:line: «keyword»: message" (UTF-8).
std::string Describe(const Fault& fault);

} // namespace dictcheck
