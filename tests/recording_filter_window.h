// A filter window for tests and fuzz targets: it records what a filter pass
// did to it (the lowered filter, the results, whether the whole master list
// was assigned) and notes the first call made out of order: the whole list
// assigned inside a batch update, results touched outside one, a batch opened
// twice, or results added out of master-list order. Text is Windows-1251.
#pragma once

#include "dreambook/filter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_filter {

class RecordingFilterWindow : public dreambook::FilterWindow {
public:
    std::string filter;  // what the field holds
    std::string lowered; // what the pass stored as the lowered filter
    std::vector<std::uint32_t> results;
    bool wholeList = false;
    int batchDepth = 0;
    std::string fault; // the first call out of order, or empty

    std::string FilterText() const override { return filter; }
    void SetLoweredFilter(const std::string& text) override { lowered = text; }
    std::string LoweredFilter() const override { return lowered; }
    void AssignWholeMasterList() override
    {
        Expect(batchDepth == 0, "the whole list assigned inside a batch update");
        wholeList = true;
        results.clear();
    }
    void BeginResultUpdate() override { Expect(++batchDepth == 1, "a batch update opened twice"); }
    void ClearResults() override
    {
        Expect(batchDepth == 1, "results cleared outside a batch update");
        wholeList = false;
        results.clear();
    }
    void AddResult(std::uint32_t position) override
    {
        Expect(batchDepth == 1 && !wholeList, "a result added outside a batch update");
        Expect(results.empty() || results.back() < position, "results out of master-list order");
        results.push_back(position);
    }
    void EndResultUpdate() override { Expect(--batchDepth == 0, "a batch update closed twice"); }

private:
    void Expect(bool ok, const char* what)
    {
        if (!ok && fault.empty())
            fault = what;
    }
};

} // namespace testing_filter
