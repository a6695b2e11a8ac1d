// The keyword filter: for the text of the filter field, the alphabetical slice
// of the master list that begins with it (lowered, «ё» read as «е»). The
// window implements FilterWindow (its filter field, the hidden field that
// keeps the lowered text, and the result list); RunFilterPass drives it.
#pragma once

#include "dictionary.h"

#include <cstdint>
#include <string>

namespace dreambook {

class FilterWindow {
public:
    virtual ~FilterWindow() = default;

    // The filter field's text, Windows-1251.
    virtual std::string FilterText() const = 0;
    // The hidden field that keeps the lowered filter text.
    virtual void SetLoweredFilter(const std::string& text) = 0;
    virtual std::string LoweredFilter() const = 0;

    // The result list: the whole master list in one assignment ...
    virtual void AssignWholeMasterList() = 0;
    // ... or rebuilt inside one batch update, from master-list positions.
    virtual void BeginResultUpdate() = 0;
    virtual void ClearResults() = 0;
    virtual void AddResult(std::uint32_t masterPosition) = 0;
    virtual void EndResultUpdate() = 0;
};

// One filter pass. Throws EAbort after the whole list is assigned for an empty
// filter. The batch update is ended even if the window throws.
void RunFilterPass(FilterWindow& window, const Dictionary& dictionary);

} // namespace dreambook
