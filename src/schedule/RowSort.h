#pragma once
// The order of a view's rows under its sort keys, each row's keys read once.
// Keys that are all numbers (dates, durations, flags) or empty become one
// ordered code each, and large sets of rows are put in order by their codes'
// bytes, with no comparison per pair.

#include "schedule/FieldValues.h"

#include <cstdint>
#include <vector>

namespace nodrava::schedule {

struct RowSortKey {
    const FieldInfo* field = nullptr;
    bool ascending = true;
};

class RowKeys {
public:
    // Reads the keys of `rows` (indexes into project.tasks; blank rows have none).
    // Text is viewed in the tasks: the tasks must not change while this lives.
    RowKeys(const Project& project, const std::vector<int>& rows, std::vector<RowSortKey> keys);

    // Whether row a comes before row b: by the keys in turn (an empty value after
    // every value, in either direction), then by row.
    bool before(int a, int b) const;
    bool isSorted(const std::vector<int>& rows) const;
    // Puts rows in that order; a list already in order is only checked.
    void sort(std::vector<int>& rows) const;

private:
    void sortByCodes(std::vector<int>& rows) const;

    std::vector<RowSortKey> keys_;
    size_t width_ = 0;
    bool coded_ = false;
    std::vector<FieldValueView> values_;  // row r's keys at r * width_, when not coded
    std::vector<std::uint64_t> codes_;    // the same as ordered codes, when coded
};

}  // namespace nodrava::schedule
