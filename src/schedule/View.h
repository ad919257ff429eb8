#pragma once
// The host's view of a schedule: which rows are shown (the applied filter and
// collapsed outlines), in which order (the sort keys), and which are selected.
// Filters are named and hold criteria joined by "And"/"Or"; "All Tasks" always
// exists. A filter is evaluated when it is applied, as the host's views do:
// editing a field afterwards does not hide or show rows until it is applied again.

#include "schedule/FieldTable.h"
#include "schedule/Model.h"
#include "schedule/UidSet.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nodrava::schedule {

struct ViewError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// One criterion of a task filter: field (host or custom name), test ("equals",
// "does not equal", "contains", "does not contain", "is greater than", "is greater
// than or equal to", "is less than", "is less than or equal to"), value, joined to
// the criterion before it by "And" or "Or" ("And" binds first).
struct FilterCriterion {
    std::string field;
    std::string test;
    std::string value;
    std::string join = "And";
};

struct FilterDefinition {
    std::string name;
    std::vector<FilterCriterion> criteria;
    bool showInMenu = false;
    // Off: summary tasks are never shown, whatever the criteria say.
    bool showSummaryTasks = false;
};

struct SortKey {
    FieldId field = 0;
    bool ascending = true;
};

inline constexpr std::string_view kAllTasks = "All Tasks";
inline constexpr std::string_view kGanttChart = "Gantt Chart";
inline constexpr std::string_view kTaskSheet = "Task Sheet";

class View {
public:
    explicit View(Project& project);

    // Rows were added, removed or moved in the model: back to row order, every
    // filter result and the selection dropped ("All Tasks" applied).
    void reset();

    const std::string& activeViewName() const { return viewName_; }
    // "Gantt Chart" or "Task Sheet" (any letter case); anything else throws.
    void setActiveView(std::string_view name);
    bool isGantt() const { return viewName_ == kGanttChart; }

    // Creates or replaces a filter. Unknown fields and tests throw; nothing changes then.
    void defineFilter(const FilterDefinition& filter);
    void addCriterion(std::string_view filterName, const FilterCriterion& criterion);
    // Applies a filter by name (any letter case); throws for a name not defined.
    // The first row shown becomes the selection, as in the host's sheets.
    void applyFilter(std::string_view name);
    const std::string& appliedFilter() const { return applied_; }
    const FilterDefinition* filter(std::string_view name) const;
    std::vector<std::string> filterNames() const;

    // Sorts the rows by one or more keys; ties keep the row order. keepOutline
    // sorts the tasks within each summary. renumber rewrites the IDs in the new
    // order and moves the model's rows with them (always within the outline, so
    // that no task leaves its summary).
    void sort(const std::vector<SortKey>& keys, bool renumber, bool keepOutline);

    // Outline: a collapsed summary hides its subtasks (while rows are shown in
    // outline order).
    void setCollapsed(int uid, bool collapsed);
    bool isCollapsed(int uid) const { return collapsed_.count(uid) != 0; }
    void showAllTasks();

    // Indexes into project.tasks of the rows shown, in display order. The project
    // summary row is never shown.
    const std::vector<int>& rows() const;

    void selectAll();
    void select(const std::vector<int>& rowIndexes);
    void clearSelection() { selected_.clear(); }
    // Indexes of the selected rows still shown, in display order.
    std::vector<int> selectedRows() const;

private:
    struct Test;
    bool matches(const std::vector<Test>& tests, const Task& task) const;
    void ensureOrder() const;
    std::vector<Test> compile(const FilterDefinition& f) const;
    FilterDefinition* findFilter(std::string_view name);

    Project& project_;
    std::string viewName_{kGanttChart};
    std::vector<FilterDefinition> filters_;
    std::string applied_{kAllTasks};
    bool filtered_ = false;
    UidSet passing_;  // UIDs the applied filter let through
    // The same per row, as rows() asks (rows that move keep their UIDs' answer).
    mutable std::vector<char> passingRows_;
    mutable std::vector<int> order_;  // every row but the project summary, display order
    bool outlineOrder_ = true;
    std::unordered_set<int> collapsed_;
    // UIDs, sorted: selecting every row of a large schedule builds one block.
    std::vector<int> selected_;
    void keepSelectionSorted();
    mutable std::vector<int> rows_;
    mutable bool rowsDirty_ = true;
};

}  // namespace nodrava::schedule
