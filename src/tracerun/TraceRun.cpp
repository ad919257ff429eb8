#include "tracerun/TraceRun.h"

#include "command/TraceField.h"
#include "events/MilestoneRelease.h"
#include "events/TotalSlack.h"
#include "host/Vb.h"
#include "tracerun/OptionTrace.h"

namespace nodrava::tracerun {

void btnTraceOneWay_Click(MainContext& c) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    bool prepared = false;
    bool released = false;
    bool pinned = false;  // pinnedId is pinned to its target date right now
    long pinnedId = 0;
    events::Constraint beforePin;
    try {
        s.SavedFilterName = c.project().currentFilter();
        where.step();
        c.app.setScreenUpdating(false);
        where.step();
        if (!command::Verify_Trace_Field(c) || !events::Verify_Slack_Trace_Fields(c)) {
            c.app.setScreenUpdating(true);
            return;
        }
        where.step();
        command::prepare(c);
        prepared = true;
        where.step();
        if (s.lstView.empty()) {
            c.ui.showMessage("Please enter at least one ID to trace.", false);
        } else {
            where.step();
            command::emptyFieldInEveryTask(c, s.TraceFieldID);
            if (s.chkTotalSlackTrace) {
                command::emptyFieldInEveryTask(c, s.DurationFieldID);
                command::emptyFieldInEveryTask(c, s.SecondaryFieldID);
            }
            where.step();
            s.StopRun = false;
            // The list is read, not changed, by the run; a copy keeps the loop safe
            // from a window that repaints meanwhile.
            const std::vector<command::TraceListRow> rows = s.lstView;
            const std::int32_t count = host::vb::cLng(static_cast<double>(rows.size()));
            if (s.optTraceForward) {
                where.step();
                c.app.setStatusBar("Trace forward in progress");
                s.startIDEnabled = false;
                s.endIDEnabled = false;
                for (size_t k = 1; k <= rows.size(); ++k) {
                    const std::int32_t item = host::vb::cLng(static_cast<double>(k));
                    c.app.setStatusBar("Trace forward Item " + std::to_string(k) + " of " + std::to_string(count));
                    const long id = host::vb::cLng(rows[k - 1].id);
                    TraceForward(c, id, rows[k - 1].code, item, count);
                    if (s.StopRun) break;
                }
            } else {
                where.step();
                c.app.setStatusBar("Trace back in progress");
                s.startIDEnabled = false;
                s.endIDEnabled = false;
                s.EventsWithoutTarget.clear();
                if (s.chkTotalSlackTrace) {
                    events::Release_Milestone(c);
                    released = true;
                }
                for (size_t k = 1; k <= rows.size(); ++k) {
                    const std::int32_t item = host::vb::cLng(static_cast<double>(k));
                    c.app.setStatusBar("Trace back Item " + std::to_string(k) + " of " + std::to_string(count));
                    // Converted before the pin, so that an ID the run cannot trace
                    // never leaves its task pinned.
                    const long id = host::vb::cLng(rows[k - 1].id);
                    if (s.chkTotalSlackTrace) {
                        pinnedId = host::vb::cLng(rows[k - 1].id);
                        events::pinEvent(c, pinnedId, beforePin, pinned);
                    }
                    TraceBackward(c, id, rows[k - 1].code, item, count);
                    if (s.chkTotalSlackTrace) {
                        pinned = false;
                        events::unpinEvent(c, pinnedId, beforePin);
                    }
                    if (s.StopRun) break;
                }
                if (released) {
                    released = false;
                    events::Restore_Milestones(c);
                }
                c.app.selectSheet();
                c.app.filterApply(s.SavedFilterName);
                c.app.sort("ID", true, {}, true, false);
            }
            where.step();
            c.app.setStatusBar("");
            if (!s.EventsWithoutTarget.empty()) c.ui.showMessage(events::noTargetNotice(s.EventsWithoutTarget), true);
            where.step();
            c.ui.showMessage("Process Complete", false);
        }
        where.step();
        command::end_prepare(c);
    } catch (...) {
        command::reportCurrentError(c, where, "btnTraceOneWay_Click");
        // A stopped slack run must still give the planner's constraints and
        // deadlines back; each step on its own, so one failure does not stop the rest.
        if (pinned) {
            try {
                where.step();
                events::unpinEvent(c, pinnedId, beforePin);
            } catch (...) {
                command::reportCurrentError(c, where, "btnTraceOneWay_Click");
            }
        }
        if (released) events::Restore_Milestones(c);
        if (prepared) {
            command::end_prepare(c);
        } else {
            c.app.setScreenUpdating(true);
        }
    }
}

}  // namespace nodrava::tracerun
