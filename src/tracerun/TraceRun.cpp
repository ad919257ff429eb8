#include "tracerun/TraceRun.h"

#include "events/MilestoneRelease.h"
#include "events/TotalSlack.h"
#include "host/Vb.h"
#include "tracerun/OptionTrace.h"

#include <cctype>

namespace nodrava::tracerun {

namespace {

bool startsWithText(const std::string& name) {
    static const char kText[] = "text";
    if (name.size() < 4) return false;
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kText[i]) return false;
    return true;
}

}  // namespace

bool Verify_Trace_Field(MainContext& c) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    try {
        if (!startsWithText(s.TraceFieldName)) {
            c.ui.showMessage("Please identify the empty MSProject text field to store the trace code.", false);
            return false;
        }
        where.step();
        s.TraceFieldID = c.app.fieldNameToFieldConstant(s.TraceFieldName, 0);
        where.step();
        c.app.customFieldProperties(s.TraceFieldID, 0, 10, false, false);
        return true;
    } catch (...) {
        command::reportCurrentError(c, where, "Verify_Trace_Field");
        return false;
    }
}

void emptyFieldInEveryTask(MainContext& c, host::FieldId field) {
    c.app.customFieldSetFormula(field, "\"\"");
    c.app.customFieldProperties(field, 1, 11, false, false);
    c.app.customFieldProperties(field, 0, 10, false, false);
}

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
        if (!Verify_Trace_Field(c) || !events::Verify_Slack_Trace_Fields(c)) {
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
            emptyFieldInEveryTask(c, s.TraceFieldID);
            if (s.chkTotalSlackTrace) {
                emptyFieldInEveryTask(c, s.DurationFieldID);
                emptyFieldInEveryTask(c, s.SecondaryFieldID);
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
