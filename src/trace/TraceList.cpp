#include "trace/TraceList.h"

#include "host/Vb.h"
#include "host/HostError.h"
#include "schedule/DateText.h"

#include <utility>
#include <vector>

namespace nodrava::trace {

namespace {

// A finish text of the list back to a date; "Type mismatch" as a conversion would.
schedule::DateTime finishDate(const std::string& text) {
    const auto t = schedule::parseDateText(text);
    if (!t) throw host::HostError(host::HostErrorCode::TypeMismatch, "Type mismatch");
    return *t;
}

}  // namespace

std::string countText(const MainState& s) {
    return std::to_string(s.lstView.size()) + " items to " + s.lblDirection;
}

void btnAdd_Click(MainContext& c) {
    MainState& s = c.state;
    command::ErrorPlace where;
    try {
        if (s.fldID.empty() || s.fldMilestone.empty()) {
            c.ui.showMessage("Please enter a value for ID and Milestone.", false);
            return;
        }
        where.step();
        if (!IsValidTaskID(c, s.fldID)) {
            c.ui.showMessage("ID not found", false);
        } else {
            where.step();
            const schedule::DateTime finish = c.task(host::vb::cLng(s.fldID)).finish();
            where.step();
            bool duplicate = false;
            for (const TraceListRow& row : s.lstView)
                if (row.id == s.fldID) duplicate = true;
            where.step();
            if (!duplicate) {
                RowTable one{{s.fldID, s.fldMilestone, schedule::formatGeneralDate(finish)}};
                updateListView(c, one);
            }
            s.fldID.clear();
            s.fldMilestone.clear();
        }
        where.step();
        s.fldIDFocus = true;
        where.step();
        s.tbCount = countText(s);
    } catch (...) {
        command::reportCurrentError(c, where, "btnAdd_Click");
    }
}

void updateListView(MainContext& c, RowTable& newRows) {
    MainState& s = c.state;
    command::ErrorPlace where;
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
        for (const auto& row : all) rebuilt.push_back({row[0], row[1], schedule::formatShortDate(finishDate(row[2]))});
        where.step();
        s.lstView = std::move(rebuilt);
    } catch (...) {
        command::reportCurrentError(c, where, "updateListView");
    }
}

void sortByFinish(RowTable& rows) {
    std::vector<schedule::DateTime> dates;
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

void btnDelete_Click(MainContext& c) {
    MainState& s = c.state;
    for (size_t i = s.lstView.size(); i >= 1; --i)
        if (s.lstView[i - 1].selected) s.lstView.erase(s.lstView.begin() + static_cast<long>(i - 1));
    s.btnDeleteEnabled = false;
    s.tbCount = countText(s);
}

void optTraceBackward_Click(MainContext& c) {
    MainState& s = c.state;
    s.optTraceForward = false;
    s.btnTraceOneWayCaption = "Run Trace Backward";
    s.lblDirection = "trace backward";
    s.tbCount = countText(s);
    s.fldIDToolTip = "ID of the field that you want to trace backward.";
    if (!s.chkAppend) s.chkTotalSlackTraceEnabled = true;
}

void optTraceForward_Click(MainContext& c) {
    MainState& s = c.state;
    s.optTraceForward = true;
    s.btnTraceOneWayCaption = "Run Trace Forward";
    s.lblDirection = "trace forward";
    s.tbCount = countText(s);
    s.fldIDToolTip = "ID of the field that you want to trace forward.";
    s.chkTotalSlackTraceEnabled = false;
}

void chkAppend_Click(MainContext& c) {
    c.state.chkTotalSlackTraceEnabled = !c.state.chkAppend;
}

bool IsValidTaskID(MainContext& c, std::string_view text) {
    try {
        c.task(host::vb::cLng(text)).id();
        return true;
    } catch (...) {
        return false;
    }
}

bool AreThereRecords(MainContext& c) {
    try {
        c.app.selectSheet();
        (void)c.app.activeSelectionTasks().size();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace nodrava::trace
