#include "events/MilestoneRelease.h"

#include "events/Retrieval.h"
#include "host/Vb.h"

#include <type_traits>
#include <vector>

namespace nodrava::events {

void Release_Milestone(MainContext& c) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    // Both tables start empty, so that a release stopped by an error leaves
    // exactly the tasks it released for the restore, never rows of an earlier run.
    s.SavedConstraints.reset();
    s.SavedDeadlines.reset();
    try {
        c.app.setStatusBar("Releasing Major Events");
        where.step();
        ShowAllTasks(c);
        where.step();
        c.app.filterApply("ALL TASKS");
        where.step();
        if (s.EndingFieldName.find("Number") != std::string::npos)
            c.app.filterEdit(kFilterName, {s.EndingFieldName, "does not equal", "0"});
        else c.app.filterEdit(kFilterName, {s.EndingFieldName, "is greater than", std::string(18, ' ')});
        where.step();
        c.app.filterAddCriterion(kFilterName, {"Actual Finish", "equals", "NA", "And"});
        where.step();
        c.app.filterApply(kFilterName);
        where.step();
        bool filterIgnored = false;
        if (command::AreThereRecords(c)) {
            c.app.selectSheet();
            const std::vector<host::HostTask*> selected = c.app.activeSelectionTasks();
            s.SavedConstraints.emplace();
            s.SavedConstraints->reserve(selected.size());
            for (host::HostTask* t : selected) {
                const bool finished = t->actualFinish().has_value();
                const std::string value = t->getField(c.app.fieldNameToFieldConstant(s.EndingFieldName));
                if (host::vb::trim(value).empty() || finished) filterIgnored = true;
                s.SavedConstraints->push_back({t->id(), t->constraintType(), t->constraintDate()});
                t->setConstraintType(static_cast<int>(host::ConstraintType::AsSoonAsPossible));
            }
        }
        where.step();
        c.app.setStatusBar("Releasing Deadlines");
        where.step();
        c.app.filterEdit(kFilterName, {"Deadline", "does not equal", "NA"});
        c.app.filterAddCriterion(kFilterName, {"Actual Finish", "equals", "NA", "And"});
        where.step();
        c.app.filterApply(kFilterName);
        where.step();
        if (command::AreThereRecords(c)) {
            c.app.selectSheet();
            const std::vector<host::HostTask*> selected = c.app.activeSelectionTasks();
            s.SavedDeadlines.emplace();
            s.SavedDeadlines->reserve(selected.size());
            for (host::HostTask* t : selected) {
                s.SavedDeadlines->push_back({t->id(), t->deadline()});
                t->setDeadline("NA");
            }
        }
        where.step();
        if (filterIgnored)
            c.ui.showMessage(std::string("The ") + kFilterName +
                                 " filter is not being accepted by MS Project. Please ensure your Gantt view is "
                                 "not corrupted and will accept filters.",
                             false);
        where.step();
        c.app.calculateAll();
    } catch (...) {
        command::reportCurrentError(c, where, "Release_Milestone");
    }
}

void Restore_Milestones(MainContext& c) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    bool reported = false;
    // Every saved row is put back even when one of them fails: a constraint or
    // deadline left released would be lost to the planner, since the next
    // release starts its tables afresh. A row that failed is tried once more
    // after the others (a passing failure then loses nothing); the first
    // failure is reported.
    auto each = [&](auto&& body) {
        try {
            body();
            return true;
        } catch (...) {
            if (!reported) command::reportCurrentError(c, where, "Restore_Milestones");
            reported = true;
            return false;
        }
    };
    auto rows = [&](const auto& table, auto&& putBack) {
        std::vector<const std::decay_t<decltype(table.front())>*> failed;
        for (const auto& row : table)
            if (row.id && !each([&] { putBack(row); })) failed.push_back(&row);
        for (const auto* row : failed) each([&] { putBack(*row); });
    };
    if (s.SavedConstraints) {
        each([&] { c.app.setStatusBar("Restoring Major Events"); });
        where.step();
        rows(*s.SavedConstraints, [&](const command::SavedConstraint& row) {
            c.task(*row.id).setConstraintType(row.type);
            c.task(*row.id).setConstraintDate(row.date);
        });
    }
    where.step();
    if (s.SavedDeadlines) {
        each([&] { c.app.setStatusBar("Restoring Deadlines"); });
        where.step();
        rows(*s.SavedDeadlines, [&](const command::SavedDeadline& row) { c.task(*row.id).setDeadline(row.deadline); });
    }
    where.step();
    // Recalculated also after a failed row: what was put back must show in the dates.
    each([&] { c.app.calculateAll(); });
}

}  // namespace nodrava::events
