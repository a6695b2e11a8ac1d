// Naming faults and entries in messages; see fault.h.
#include "fault.h"

#include "dreambook/cp1251.h"

namespace dictcheck {

std::string Place(const dictc::SourceEntry& e)
{
    return e.file + ":" + std::to_string(e.line) + " «" + dreambook::cp1251::ToUtf8(e.keyword) + "»";
}

std::string Describe(const Fault& fault)
{
    return fault.entry->file + ":" + std::to_string(fault.entry->line) + ": «" +
           dreambook::cp1251::ToUtf8(fault.entry->keyword) + "»: " + fault.message;
}

} // namespace dictcheck
