#include "trace/TraceList.h"

#include "command/ListView.h"
#include "host/DateText.h"
#include "host/Vb.h"

namespace nodrava::trace {

void btnAdd_Click(MainContext& c) {
    MainState& s = c.state;
    command::ErrorPlace where;
    try {
        if (s.fldID.empty() || s.fldMilestone.empty()) {
            c.ui.showMessage("Please enter a value for ID and Milestone.", false);
            return;
        }
        where.step();
        if (!command::IsValidTaskID(c, s.fldID)) {
            c.ui.showMessage("ID not found", false);
        } else {
            where.step();
            const host::DateTime finish = c.task(host::vb::cLng(s.fldID)).finish();
            where.step();
            bool duplicate = false;
            for (const command::TraceListRow& row : s.lstView)
                if (row.id == s.fldID) duplicate = true;
            where.step();
            if (!duplicate) {
                command::RowTable one{{s.fldID, s.fldMilestone, host::formatGeneralDate(finish)}};
                command::updateListView(c, one);
            }
            s.fldID.clear();
            s.fldMilestone.clear();
        }
        where.step();
        s.fldIDFocus = true;
        where.step();
        s.tbCount = command::countText(s);
    } catch (...) {
        command::reportCurrentError(c, where, "btnAdd_Click");
    }
}

void btnDelete_Click(MainContext& c) {
    MainState& s = c.state;
    for (size_t i = s.lstView.size(); i >= 1; --i)
        if (s.lstView[i - 1].selected) s.lstView.erase(s.lstView.begin() + static_cast<long>(i - 1));
    s.btnDeleteEnabled = false;
    s.tbCount = command::countText(s);
}

void optTraceBackward_Click(MainContext& c) {
    MainState& s = c.state;
    s.optTraceForward = false;
    s.btnTraceOneWayCaption = "Run Trace Backward";
    s.lblDirection = "trace backward";
    s.tbCount = command::countText(s);
    s.fldIDToolTip = "ID of the field that you want to trace backward.";
    if (!s.chkAppend) s.chkTotalSlackTraceEnabled = true;
}

void optTraceForward_Click(MainContext& c) {
    MainState& s = c.state;
    s.optTraceForward = true;
    s.btnTraceOneWayCaption = "Run Trace Forward";
    s.lblDirection = "trace forward";
    s.tbCount = command::countText(s);
    s.fldIDToolTip = "ID of the field that you want to trace forward.";
    s.chkTotalSlackTraceEnabled = false;
}

void chkAppend_Click(MainContext& c) { c.state.chkTotalSlackTraceEnabled = !c.state.chkAppend; }

}  // namespace nodrava::trace
