#pragma once
// The schedule host as the rest of the system sees it: the application and its
// active view, the active project, its tasks and their dependencies. Every
// failing call throws HostError. The built-in host implements it over
// schedule/; nothing else in the system touches the schedule directly.

#include "HostError.h"
#include "TaskIdSet.h"
#include "schedule/DateTime.h"
#include "schedule/Model.h"
#include "schedule/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::host {

using schedule::ConstraintType;
using schedule::DateTime;
using schedule::FieldId;
using schedule::OptDate;

class HostTask;

// One dependency between two tasks, addressed by member name as the host does.
class HostDependency {
public:
    virtual ~HostDependency() = default;
    virtual HostTask& From() = 0;  // the predecessor
    virtual HostTask& To() = 0;    // the successor
    virtual int Type() = 0;        // 0 FF, 1 FS, 2 SF, 3 SS
    virtual long Lag() = 0;        // minutes
    // Removes the dependency from the schedule; the object is dead afterwards.
    virtual void Delete() = 0;
};
using DependencyPtr = std::shared_ptr<HostDependency>;

class HostTask {
public:
    virtual ~HostTask() = default;

    virtual long id() = 0;
    virtual long uniqueId() = 0;
    virtual std::string name() = 0;
    virtual DateTime start() = 0;
    virtual DateTime finish() = 0;
    virtual OptDate actualStart() = 0;  // nullopt while unset ("NA")
    virtual OptDate actualFinish() = 0;
    virtual long totalSlack() = 0;  // working minutes
    virtual bool summary() = 0;

    virtual int constraintType() = 0;
    virtual void setConstraintType(int type) = 0;
    // The date as host date text, "NA" when unset.
    virtual std::string constraintDate() = 0;
    // Host date text; "NA" clears it. An unreadable date throws.
    virtual void setConstraintDate(std::string_view text) = 0;
    virtual std::string deadline() = 0;  // "NA" when unset
    virtual void setDeadline(std::string_view text) = 0;

    virtual std::vector<HostTask*> predecessorTasks() = 0;
    virtual std::vector<HostTask*> successorTasks() = 0;
    // "3,5FS+2 days,7SS": predecessor IDs with type (FS left out) and lag.
    virtual std::string predecessors() = 0;

    // Field values by identifier, as text: dates in host date text ("NA" when
    // unset), flags "Yes"/"No", numbers in decimal. Writing parses the same forms.
    virtual std::string getField(FieldId field) = 0;
    virtual void setField(FieldId field, std::string_view value) = 0;
    // The same text as getField, for walks that read a field per link: a view
    // valid until this task's fields are next written. A host that keeps no such
    // text puts it in `scratch` and views that.
    virtual std::string_view getFieldView(FieldId field, std::string& scratch) {
        scratch = getField(field);
        return scratch;
    }
    // predecessorTasks() / successorTasks() into a list the caller reuses.
    virtual void predecessorTasksInto(std::vector<HostTask*>& out) { out = predecessorTasks(); }
    virtual void successorTasksInto(std::vector<HostTask*>& out) { out = successorTasks(); }

    // Every dependency that touches this task, predecessors first.
    virtual std::vector<DependencyPtr> dependencies() = 0;
    // Adds a dependency predecessor -> this task. Refused (HostError) when it
    // would close a loop, link the task to itself or to one of its own summaries.
    virtual DependencyPtr addDependency(HostTask& predecessor, int type = 1,
                                        std::optional<long> lagMinutes = std::nullopt) = 0;
    // The IDs of every task whose dependency into this one would be refused, all
    // at once: the tasks this one reaches, its summaries and subtasks, itself.
    // nullopt from a host that cannot say; callers then try the dependency per task.
    virtual std::optional<TaskIdSet> refusedPredecessors() { return std::nullopt; }
    // The same with the lag as the user would type it ("2", "0.5", "3d", "4 hrs");
    // a bare number is in the host's default unit, days. Hosts without that reading
    // refuse it.
    virtual DependencyPtr addDependencyLagText(HostTask& predecessor, int type, std::string_view lag) {
        (void)predecessor;
        (void)type;
        throw HostError(HostErrorCode::ArgumentNotValid, "Lag text \"" + std::string(lag) + "\" is not supported here");
    }
};

class HostProject {
public:
    virtual ~HostProject() = default;

    virtual std::string name() = 0;
    virtual std::string fullName() = 0;  // the file's full path
    virtual std::string path() = 0;      // the file's folder
    virtual double hoursPerDay() = 0;
    // Name of the filter applied in the active view ("All Tasks" when none).
    virtual std::string currentFilter() = 0;

    // Number of rows, blank rows included.
    virtual long taskCount() = 0;
    // The task in row `id` (1-based); nullptr for a blank row. Out of range throws.
    virtual HostTask* taskById(long id) = 0;
    // Every row in order; blank rows are nullptr.
    virtual std::vector<HostTask*> tasks() = 0;
    // The IDs of the predecessors of each task with these IDs, as its
    // predecessorTasks() lists them, one list after the other: task k's from
    // ends[k - 1] (0 for the first) up to ends[k]. For walks that go on by ID and
    // touch only the tasks they mark; a whole level at once lets the host fetch
    // the tasks ahead instead of waiting for each in turn.
    virtual void predecessorIdsOfTasks(const std::vector<long>& ids, std::vector<long>& predecessors,
                                       std::vector<size_t>& ends) {
        predecessors.clear();
        ends.clear();
        for (const long id : ids) {
            HostTask* t = taskById(id);
            if (!t) throw HostError(HostErrorCode::ObjectRequired, "Object required");
            for (HostTask* p : t->predecessorTasks()) predecessors.push_back(p->id());
            ends.push_back(predecessors.size());
        }
    }
    // Writes one value into a field of the tasks with these IDs, in this order, as
    // setField on each would; the first failure stops it, the tasks before written.
    // A walk that marks many tasks hands them over at once, for the same reason.
    virtual void setFieldOfTasks(const std::vector<long>& ids, FieldId field, std::string_view value) {
        for (const long id : ids) {
            HostTask* t = taskById(id);
            if (!t) throw HostError(HostErrorCode::ObjectRequired, "Object required");
            t->setField(field, value);
        }
    }
    // Whether setFieldOfTasksOnly can write this field.
    virtual bool canSetFieldOfTasksOnly(FieldId) { return false; }
    // One value into a field of the tasks with these IDs and the field emptied
    // in every other task, in one pass over the schedule: the same outcome as
    // emptying the field in every task through its formula (the formula ""
    // set, worked out for every task, summaries too, and taken off again) and
    // then writing the value into those tasks. For a walk that marks tasks in
    // a field it empties first and reads nowhere in between.
    virtual void setFieldOfTasksOnly(const TaskIdSet&, FieldId, std::string_view) {
        throw HostError(HostErrorCode::MethodNotAvailable, "Method not available");
    }
};

// One criterion of a task filter: field (host name), test ("equals",
// "does not equal", "contains", "is greater than", ...), value, joined to the
// previous criterion by "And" or "Or". The view model's own type.
using FilterCriterion = schedule::FilterCriterion;

class HostApplication {
public:
    virtual ~HostApplication() = default;

    // The application window, in points.
    virtual double windowTop() = 0;
    virtual double windowHeight() = 0;
    virtual double windowLeft() = 0;
    virtual double windowWidth() = 0;

    virtual std::string statusBar() = 0;
    virtual void setStatusBar(std::string_view text) = 0;  // "" clears
    virtual bool screenUpdating() = 0;
    virtual void setScreenUpdating(bool on) = 0;
    virtual int calculation() = 0;  // 0 manual, -1 automatic
    virtual void setCalculation(int mode) = 0;
    // Recalculate now: dates, slack and critical flags are current on return.
    virtual void calculateAll() = 0;
    virtual void calculateProject() = 0;

    virtual int projectCount() = 0;
    // nullptr when no schedule is open.
    virtual HostProject* activeProject() = 0;

    // Throws while a cell is being edited; changes nothing otherwise.
    virtual void editModeProbe(int argument) = 0;

    // Select every row shown. selectAll fails outside a Gantt view; selectSheet
    // works in every sheet view.
    virtual void selectAll() = 0;
    virtual void selectSheet() = 0;
    // Expands every collapsed outline so that every row is shown.
    virtual void outlineShowAllTasks() = 0;
    // The selected tasks in display order; throws when none is selected.
    virtual std::vector<HostTask*> activeSelectionTasks() = 0;

    // Defines (or redefines) a task filter with its first criterion. The filter is
    // not listed in the filter menu and never shows summary tasks.
    virtual void filterEdit(std::string_view name, const FilterCriterion& first) = 0;
    // Adds a criterion to a defined filter.
    virtual void filterAddCriterion(std::string_view name, const FilterCriterion& criterion) = 0;
    // Applies a filter by name; "All Tasks" always exists. Unknown names throw.
    virtual void filterApply(std::string_view name) = 0;
    // Sorts the view by one or two keys (host field names); ties keep the row
    // order. renumber rewrites the IDs in the new order, always within the
    // outline so that no task leaves its summary.
    virtual void sort(std::string_view key1, bool ascending1, std::string_view key2 = {}, bool ascending2 = true,
                      bool renumber = false, bool keepOutline = true) = 0;

    // Field name (as the host spells it, any letter case) to identifier; throws
    // for a name the host does not know. Type 0 = task field.
    virtual FieldId fieldNameToFieldConstant(std::string_view name, int type = 0) = 0;
    // The user's custom name of a field, "" when none.
    virtual std::string customFieldGetName(FieldId field) = 0;
    virtual void customFieldSetFormula(FieldId field, std::string_view formula) = 0;
    // Attribute 1 with summary code 11 computes the field's formula into every
    // task; attribute 0 with summary code 10 makes the values plain again.
    virtual void customFieldProperties(FieldId field, int attribute, int summaryCalc, bool graphicalIndicators,
                                       bool required) = 0;
};

}  // namespace nodrava::host
