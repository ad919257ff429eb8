#pragma once
// The total slack trace: per task the smallest total slack, in working days,
// against the target dates of the major events that it drives, and the code of
// the event that gives it.

#include "command/MainContext.h"

#include <string>
#include <vector>

namespace nodrava::events {

using command::MainContext;

void chkTotalSlackTrace_Click(MainContext& c);
// True at once without the option; otherwise looks up the result, target-date
// and secondary field identifiers. Reports its own errors and answers false.
bool Verify_Slack_Trace_Fields(MainContext& c);
// Keeps the task's slack and the row's code when it is smaller than what the
// task holds. Reports its own errors and sets StopRun.
void addTotalSlack(MainContext& c, long& endID, const std::string& tagText);
// Slack in working minutes to whole working days, halves to even, 16-bit.
std::int16_t slackDays(long totalSlackMinutes, double hoursPerDay);

// A task's constraint as the host gives it.
struct Constraint {
    int type = 0;
    std::string date;  // "NA" when none
};

// Constraint date from the task's target-date field, type "finish no later
// than", recalculated. `before` gets the constraint the task had, and `pinned`
// turns true before anything is written: a pin that fails half-way (a date the
// host refuses, a recalculation that fails) is undone by the unpin as well.
// An event without a target date is held at its own finish and its ID noted
// in EventsWithoutTarget.
void pinEvent(MainContext& c, long id, Constraint& before, bool& pinned);
// What the run tells the planner about the events it found without a target.
std::string noTargetNotice(const std::vector<long>& ids);
// Back to "as soon as possible" without a date, then to the constraint the task
// had before its pin when that was another one: a listed task that the release
// did not take (a finished event, a row added by hand) keeps its own constraint.
void unpinEvent(MainContext& c, long id, const Constraint& before);

}  // namespace nodrava::events
