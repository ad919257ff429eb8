#pragma once
// Recalculates a schedule and compares the results with the values the file
// stored (as the planning tool that saved it computed them), field by field.

#include "schedule/Model.h"
#include "schedule/Scheduler.h"

#include <string>
#include <vector>

namespace nodrava::schedule {

struct FieldComparison {
    std::string field;  // "Start", "TotalSlack", ...
    int compared = 0;   // tasks that stored the field
    int matched = 0;
    std::vector<std::string> differences;  // the first few, "ID 4 (UID 4) Name: stored ..., computed ..."
                                           // (slack in working days of the project's day)
};

struct CompareResult {
    int tasks = 0;   // tasks compared: scheduled automatically, not blank, not the project summary
    int manual = 0;  // tasks left out because they are scheduled by hand
    std::vector<FieldComparison>
        fields;  // Start, Finish, EarlyStart, EarlyFinish, LateStart, LateFinish, TotalSlack, FreeSlack
    // The same moment can be written as the close of one working day or the
    // opening of the next: StartAsStored and FinishAsStored count the dates of
    // the tasks above written to the minute as the file has them.
    std::vector<FieldComparison> asStored;
    // Tasks scheduled by hand: ManualTaskStart and ManualTaskFinish (kept to
    // the minute) and ManualTaskTotalSlack.
    std::vector<FieldComparison> manualFields;
    ScheduleReport report;
    // Any of the three lists.
    const FieldComparison* field(const std::string& name) const;
};

// Dates count as equal when no working time lies between them on the task's
// calendar; slack when it differs by less than a minute (files store tenths).
CompareResult recalculateAndCompare(Project& project, SchedulerOptions options = {}, size_t maxDifferences = 5);

}  // namespace nodrava::schedule
