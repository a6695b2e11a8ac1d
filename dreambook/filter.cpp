// The filter pass; see filter.h.
#include "filter.h"

#include "abort.h"
#include "cp1251.h"

namespace dreambook {
namespace {

bool StartsWith(std::string_view keyword, std::string_view prefix)
{
    return keyword.size() >= prefix.size() && keyword.compare(0, prefix.size(), prefix) == 0;
}

class BatchUpdate {
public:
    explicit BatchUpdate(FilterWindow& window) : window_(window) { window_.BeginResultUpdate(); }
    ~BatchUpdate() { window_.EndResultUpdate(); }
    BatchUpdate(const BatchUpdate&) = delete;
    BatchUpdate& operator=(const BatchUpdate&) = delete;

private:
    FilterWindow& window_;
};

} // namespace

void RunFilterPass(FilterWindow& window, const Dictionary& dictionary)
{
    window.SetLoweredFilter(cp1251::LowerTyped(window.FilterText()));
    const std::string lowered = window.LoweredFilter();
    if (lowered.empty()) {
        window.AssignWholeMasterList();
        Abort();
    }
    const ScanRange range = dictionary.letterRuns.For(static_cast<unsigned char>(lowered.front()));
    BatchUpdate batch(window);
    window.ClearResults();
    // The keywords that begin with the text form one run of the sorted list:
    // the scan may stop at the first miss after a hit.
    bool inRun = false;
    for (std::uint32_t i = range.from; i < range.to; ++i) {
        if (StartsWith(dictionary.masterList[i], lowered)) {
            window.AddResult(i);
            inRun = true;
        } else if (inRun) {
            break;
        }
    }
}

} // namespace dreambook
