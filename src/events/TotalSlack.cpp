#include "events/TotalSlack.h"

#include "host/Vb.h"

namespace nodrava::events {

void chkTotalSlackTrace_Click(MainContext& c) { c.state.chkAppendEnabled = !c.state.chkTotalSlackTrace; }

bool Verify_Slack_Trace_Fields(MainContext& c) {
    trace::MainState& s = c.state;
    int line = 1;
    try {
        if (!s.chkTotalSlackTrace) return true;
        line = 2;
        if (!s.TargetDateFieldName.empty() && !s.DurationFieldName.empty() && !s.SecondaryFieldName.empty()) {
            s.DurationFieldID = c.app.fieldNameToFieldConstant(s.DurationFieldName, 0);
            s.TargetDateFieldID = c.app.fieldNameToFieldConstant(s.TargetDateFieldName, 0);
            s.SecondaryFieldID = c.app.fieldNameToFieldConstant(s.SecondaryFieldName, 0);
            return true;
        }
        line = 3;
        c.ui.showMessage("Please identify the the empty MSProject duration field, target date, and an empty text field.",
                         false);
        return false;
    } catch (...) {
        trace::reportCurrentError(c, line, "Verify_Slack_Trace_Fields");
        return false;
    }
}

std::int16_t slackDays(long totalSlackMinutes, double hoursPerDay) {
    return host::vb::cInt(static_cast<double>(totalSlackMinutes) / 60.0 / hoursPerDay);
}

void addTotalSlack(MainContext& c, long& endID, const std::string& tagText) {
    trace::MainState& s = c.state;
    int line = 1;
    try {
        host::HostTask& t = c.task(endID);
        const long minutes = t.totalSlack();
        line = 2;
        const std::int16_t days = slackDays(minutes, c.project().hoursPerDay());
        line = 3;
        std::string scratch;
        const std::string_view held = t.getFieldView(s.DurationFieldID, scratch);
        line = 4;
        if (!held.empty() && days >= host::vb::cInt(held)) return;
        line = 5;
        t.setField(s.DurationFieldID, std::to_string(days));
        t.setField(s.TraceFieldID, tagText);
    } catch (...) {
        trace::reportCurrentError(c, line, "AddTotalSlack");
        s.StopRun = true;
    }
}

void pinEvent(MainContext& c, long id, Constraint& before, bool& pinned) {
    host::HostTask& t = c.task(id);
    before = Constraint{t.constraintType(), t.constraintDate()};
    const std::string target = t.getField(c.state.TargetDateFieldID);
    pinned = true;
    t.setConstraintDate(target);
    t.setConstraintType(static_cast<int>(schedule::ConstraintType::FinishNoLaterThan));
    c.app.calculateAll();
}

void unpinEvent(MainContext& c, long id, const Constraint& before) {
    host::HostTask& t = c.task(id);
    t.setConstraintDate("NA");
    t.setConstraintType(static_cast<int>(schedule::ConstraintType::AsSoonAsPossible));
    if (before.type == 0 && before.date == "NA") return;
    // Type before date, as the restore writes them.
    c.task(id).setConstraintType(before.type);
    c.task(id).setConstraintDate(before.date);
}

}  // namespace nodrava::events
