#include "events/MilestoneRelease.h"

#include "events/Retrieval.h"
#include "host/Vb.h"
#include "trace/TraceList.h"

#include <vector>

namespace nodrava::events {

void Release_Milestone(MainContext& c) {
    trace::MainState& s = c.state;
    int line = 1;
    // Both tables start empty, so that a release stopped by an error leaves
    // exactly the tasks it released for the restore, never rows of an earlier run.
    s.SavedConstraints.reset();
    s.SavedDeadlines.reset();
    try {
        c.app.setStatusBar("Releasing Major Events");
        line = 2;
        ShowAllTasks(c);
        line = 3;
        c.app.filterApply("ALL TASKS");
        line = 4;
        if (s.EndingFieldName.find("Number") != std::string::npos)
            c.app.filterEdit(kFilterName, {s.EndingFieldName, "does not equal", "0"});
        else
            c.app.filterEdit(kFilterName, {s.EndingFieldName, "is greater than", std::string(18, ' ')});
        line = 5;
        c.app.filterAddCriterion(kFilterName, {"Actual Finish", "equals", "NA", "And"});
        line = 6;
        c.app.filterApply(kFilterName);
        line = 7;
        bool filterIgnored = false;
        if (trace::AreThereRecords(c)) {
            c.app.selectSheet();
            const std::vector<host::HostTask*> selected = c.app.activeSelectionTasks();
            s.SavedConstraints.emplace();
            s.SavedConstraints->reserve(selected.size());
            for (host::HostTask* t : selected) {
                const bool finished = t->actualFinish().has_value();
                const std::string value = t->getField(c.app.fieldNameToFieldConstant(s.EndingFieldName));
                if (host::vb::trim(value).empty() || finished) filterIgnored = true;
                s.SavedConstraints->push_back({t->id(), t->constraintType(), t->constraintDate()});
                t->setConstraintType(static_cast<int>(schedule::ConstraintType::AsSoonAsPossible));
            }
        }
        line = 8;
        c.app.setStatusBar("Releasing Deadlines");
        line = 9;
        c.app.filterEdit(kFilterName, {"Deadline", "does not equal", "NA"});
        c.app.filterAddCriterion(kFilterName, {"Actual Finish", "equals", "NA", "And"});
        line = 10;
        c.app.filterApply(kFilterName);
        line = 11;
        if (trace::AreThereRecords(c)) {
            c.app.selectSheet();
            const std::vector<host::HostTask*> selected = c.app.activeSelectionTasks();
            s.SavedDeadlines.emplace();
            s.SavedDeadlines->reserve(selected.size());
            for (host::HostTask* t : selected) {
                s.SavedDeadlines->push_back({t->id(), t->deadline()});
                t->setDeadline("NA");
            }
        }
        line = 12;
        if (filterIgnored)
            c.ui.showMessage(std::string("The ") + kFilterName +
                                 " filter is not being accepted by MS Project. Please ensure your Gantt view is "
                                 "not corrupted and will accept filters.",
                             false);
        line = 13;
        c.app.calculateAll();
    } catch (...) {
        trace::reportCurrentError(c, line, "Release_Milestone");
    }
}

void Restore_Milestones(MainContext& c) {
    trace::MainState& s = c.state;
    int line = 1;
    bool reported = false;
    // Every saved row is put back even when one of them fails: a constraint or
    // deadline left released would be lost to the planner. The first failure is reported.
    auto each = [&](auto&& body) {
        try {
            body();
        } catch (...) {
            if (!reported) trace::reportCurrentError(c, line, "Restore_Milestones");
            reported = true;
        }
    };
    if (s.SavedConstraints) {
        each([&] { c.app.setStatusBar("Restoring Major Events"); });
        line = 2;
        for (const trace::SavedConstraint& row : *s.SavedConstraints) {
            if (!row.id) continue;
            each([&] {
                c.task(*row.id).setConstraintType(row.type);
                c.task(*row.id).setConstraintDate(row.date);
            });
        }
    }
    line = 3;
    if (s.SavedDeadlines) {
        each([&] { c.app.setStatusBar("Restoring Deadlines"); });
        line = 4;
        for (const trace::SavedDeadline& row : *s.SavedDeadlines) {
            if (!row.id) continue;
            each([&] { c.task(*row.id).setDeadline(row.deadline); });
        }
    }
    line = 5;
    // Recalculated also after a failed row: what was put back must show in the dates.
    each([&] { c.app.calculateAll(); });
}

}  // namespace nodrava::events
