#include "command/ListView.h"

#include "host/DateText.h"
#include "host/HostError.h"

#include <utility>
#include <vector>

namespace nodrava::command {

namespace {

// A finish text of the list back to a date; "Type mismatch" as a conversion would.
host::DateTime finishDate(const std::string& text) {
    const auto t = host::parseDateText(text);
    if (!t) throw host::HostError(host::HostErrorCode::TypeMismatch, "Type mismatch");
    return *t;
}

}  // namespace

std::string countText(const MainState& s) { return std::to_string(s.lstView.size()) + " items to " + s.lblDirection; }

void updateListView(MainContext& c, RowTable& newRows) {
    MainState& s = c.state;
    ErrorPlace where;
    try {
        RowTable all;
        all.reserve(s.lstView.size() + newRows.size());
        where.step();
        for (const TraceListRow& row : s.lstView) all.push_back({row.id, row.code, row.finish});
        where.step();
        for (const auto& row : newRows) all.push_back(row);
        where.step();
        // Sorted before the list is emptied, so that a finish text that is no date
        // leaves the list as it was instead of losing every row.
        sortByFinish(all);
        std::vector<TraceListRow> rebuilt;
        rebuilt.reserve(all.size());
        where.step();
        for (const auto& row : all) rebuilt.push_back({row[0], row[1], host::formatShortDate(finishDate(row[2]))});
        where.step();
        s.lstView = std::move(rebuilt);
    } catch (...) {
        reportCurrentError(c, where, "updateListView");
    }
}

void sortByFinish(RowTable& rows) {
    std::vector<host::DateTime> dates;
    dates.reserve(rows.size());
    for (const auto& row : rows) dates.push_back(finishDate(row[2]));
    const size_t n = rows.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (dates[j] > dates[i]) {
                std::swap(rows[i], rows[j]);
                std::swap(dates[i], dates[j]);
            }
}

}  // namespace nodrava::command
