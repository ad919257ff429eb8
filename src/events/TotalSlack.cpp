#include "events/TotalSlack.h"

#include "host/Vb.h"

namespace nodrava::events {

void chkTotalSlackTrace_Click(MainContext& c) { c.state.chkAppendEnabled = !c.state.chkTotalSlackTrace; }

bool Verify_Slack_Trace_Fields(MainContext& c) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    try {
        if (!s.chkTotalSlackTrace) return true;
        where.step();
        if (!s.TargetDateFieldName.empty() && !s.DurationFieldName.empty() && !s.SecondaryFieldName.empty()) {
            s.DurationFieldID = c.app.fieldNameToFieldConstant(s.DurationFieldName, 0);
            s.TargetDateFieldID = c.app.fieldNameToFieldConstant(s.TargetDateFieldName, 0);
            s.SecondaryFieldID = c.app.fieldNameToFieldConstant(s.SecondaryFieldName, 0);
            return true;
        }
        where.step();
        c.ui.showMessage(
            "Please identify the the empty MSProject duration field, target date, and an empty text field.", false);
        return false;
    } catch (...) {
        command::reportCurrentError(c, where, "Verify_Slack_Trace_Fields");
        return false;
    }
}

std::int16_t slackDays(long totalSlackMinutes, double hoursPerDay) {
    return host::vb::cInt(static_cast<double>(totalSlackMinutes) / 60.0 / hoursPerDay);
}

void addTotalSlack(MainContext& c, long& endID, const std::string& tagText) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    try {
        host::HostTask& t = c.task(endID);
        const long minutes = t.totalSlack();
        where.step();
        const std::int16_t days = slackDays(minutes, c.project().hoursPerDay());
        where.step();
        std::string scratch;
        const std::string_view held = t.getFieldView(s.DurationFieldID, scratch);
        where.step();
        if (!held.empty() && days >= host::vb::cInt(held)) return;
        where.step();
        t.setField(s.DurationFieldID, std::to_string(days));
        t.setField(s.TraceFieldID, tagText);
    } catch (...) {
        command::reportCurrentError(c, where, "AddTotalSlack");
        s.StopRun = true;
    }
}

void pinEvent(MainContext& c, long id, Constraint& before, bool& pinned) {
    host::HostTask& t = c.task(id);
    before = Constraint{t.constraintType(), t.constraintDate()};
    const std::string target = t.getField(c.state.TargetDateFieldID);
    // Without a target the finish-no-later-than takes the event's own finish,
    // as the planning tool does; the run names these events at its end.
    if (host::vb::trim(target).empty() || host::vb::trim(target) == "NA") c.state.EventsWithoutTarget.push_back(id);
    pinned = true;
    t.setConstraintDate(target);
    t.setConstraintType(static_cast<int>(host::ConstraintType::FinishNoLaterThan));
    c.app.calculateAll();
}

void unpinEvent(MainContext& c, long id, const Constraint& before) {
    host::HostTask& t = c.task(id);
    t.setConstraintDate("NA");
    t.setConstraintType(static_cast<int>(host::ConstraintType::AsSoonAsPossible));
    if (before.type == 0 && before.date == "NA") return;
    // Type before date, as the restore writes them.
    c.task(id).setConstraintType(before.type);
    c.task(id).setConstraintDate(before.date);
}

std::string noTargetNotice(const std::vector<long>& ids) {
    std::string list;
    for (long id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
    return "No target date in the events with ID " + list +
           ": each was held at its own finish, so their slack is measured against that finish.";
}

}  // namespace nodrava::events
