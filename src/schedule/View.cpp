#include "schedule/View.h"

#include "schedule/FieldValues.h"
#include "schedule/RowSort.h"
#include "schedule/TaskPass.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <numeric>

namespace nodrava::schedule {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Letter case ignored, without a lowered copy: a filter asks it of every row.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] &&
            std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class Op { Equals, NotEquals, Contains, NotContains, Greater, GreaterEq, Less, LessEq };

Op opFromTest(std::string_view test) {
    const std::string t = lower(test);
    if (t == "equals") return Op::Equals;
    if (t == "does not equal") return Op::NotEquals;
    if (t == "contains") return Op::Contains;
    if (t == "does not contain") return Op::NotContains;
    if (t == "is greater than") return Op::Greater;
    if (t == "is greater than or equal to") return Op::GreaterEq;
    if (t == "is less than") return Op::Less;
    if (t == "is less than or equal to") return Op::LessEq;
    throw ViewError("unknown filter test \"" + std::string(test) + "\"");
}

bool hasSummaryRow(const Project& p) { return !p.tasks.empty() && p.tasks.front().uid == 0 && p.tasks.front().id == 0; }

FieldValueView viewOf(const FieldValue& v) { return {v.kind, v.number, v.text}; }

// A row's own yes/no fields, which read as 0 or 1.
bool Task::*ownFlag(FieldId id) {
    namespace F = FieldIds;
    switch (id) {
        case F::Summary: return &Task::summary;
        case F::Milestone: return &Task::milestone;
        case F::Critical: return &Task::critical;
        default: return nullptr;
    }
}

}  // namespace

struct View::Test {
    const FieldInfo* field = nullptr;
    Op op = Op::Equals;
    FieldValue value;
    FieldValueView valueView;  // of value
    std::string valueText;     // lower case, for contains
    bool orWithPrevious = false;
    // Equals and does not equal on a custom text field or on one of the row's
    // own yes/no fields (the tests a command's filter puts to every row) read
    // the value where it lies instead of through a value view; the answer is
    // the same.
    enum class Direct : std::uint8_t { No, CustomText, OwnFlag } direct = Direct::No;
    bool Task::*flag = nullptr;
};

View::View(Project& project) : project_(project) { reset(); }

void View::reset() {
    order_.clear();
    for (int i = hasSummaryRow(project_) ? 1 : 0; i < static_cast<int>(project_.tasks.size()); ++i) order_.push_back(i);
    outlineOrder_ = true;
    filtered_ = false;
    passing_.clear();
    passingRows_.clear();
    applied_ = std::string(kAllTasks);
    selected_.clear();
    rowsDirty_ = true;
}

void View::ensureOrder() const {
    const size_t expected = project_.tasks.size() - (hasSummaryRow(project_) ? 1 : 0);
    if (order_.size() == expected) return;
    // Rows came or went behind the view's back: show them in row order, those
    // the filter let through still shown.
    order_.clear();
    for (int i = hasSummaryRow(project_) ? 1 : 0; i < static_cast<int>(project_.tasks.size()); ++i) order_.push_back(i);
    if (filtered_) {
        passingRows_.assign(project_.tasks.size(), 0);
        for (int i : order_) passingRows_[static_cast<size_t>(i)] = passing_.contains(project_.tasks[i].uid);
    }
    rowsDirty_ = true;
}

void View::setActiveView(std::string_view name) {
    if (equalsNoCase(name, kGanttChart)) viewName_ = std::string(kGanttChart);
    else if (equalsNoCase(name, kTaskSheet)) viewName_ = std::string(kTaskSheet);
    else throw ViewError("there is no view called \"" + std::string(name) + "\"");
}

FilterDefinition* View::findFilter(std::string_view name) {
    for (auto& f : filters_)
        if (equalsNoCase(f.name, name)) return &f;
    return nullptr;
}

const FilterDefinition* View::filter(std::string_view name) const { return const_cast<View*>(this)->findFilter(name); }

std::vector<std::string> View::filterNames() const {
    std::vector<std::string> names{std::string(kAllTasks)};
    for (const auto& f : filters_) names.push_back(f.name);
    return names;
}

std::vector<View::Test> View::compile(const FilterDefinition& f) const {
    std::vector<Test> tests;
    for (const auto& c : f.criteria) {
        Test t;
        t.field = fieldByName(c.field, project_);
        if (!t.field) throw ViewError("filter \"" + f.name + "\": unknown field \"" + c.field + "\"");
        t.op = opFromTest(c.test);
        const std::string join = lower(c.join);
        if (join != "and" && join != "or" && !(tests.empty() && join.empty()))
            throw ViewError("filter \"" + f.name + "\": criteria join with And or Or, not \"" + c.join + "\"");
        t.orWithPrevious = !tests.empty() && join == "or";
        if (t.op == Op::Contains || t.op == Op::NotContains) {
            t.valueText = lower(c.value);
        } else {
            try {
                t.value = parseFieldValue(project_, *t.field, c.value);
            } catch (const FieldValueError& e) {
                throw ViewError("filter \"" + f.name + "\": " + e.what());
            }
        }
        if (t.op == Op::Equals || t.op == Op::NotEquals) {
            if (comparesAsText(*t.field) && t.field->custom && t.value.kind == FieldValue::Kind::Text) {
                t.direct = Test::Direct::CustomText;
            } else if ((t.flag = ownFlag(t.field->id)) && t.value.kind == FieldValue::Kind::Number) {
                t.direct = Test::Direct::OwnFlag;
            }
        }
        tests.push_back(std::move(t));
    }
    // Views taken once the tests have stopped moving.
    for (Test& t : tests) t.valueView = viewOf(t.value);
    return tests;
}

bool View::matches(const std::vector<Test>& tests, const Task& task) const {
    // Or of And-groups, left to right.
    bool any = false, group = true;
    for (size_t i = 0; i < tests.size(); ++i) {
        const Test& t = tests[i];
        if (t.orWithPrevious) {
            any = any || group;
            group = true;
        }
        if (!group) continue;
        bool ok;
        if (t.direct == Test::Direct::CustomText) {
            const std::string* raw = task.customValue(t.field->id);
            ok = (t.op == Op::Equals) == equalsNoCase(raw ? std::string_view(*raw) : std::string_view(), t.value.text);
        } else if (t.direct == Test::Direct::OwnFlag) {
            ok = (t.op == Op::Equals) == ((task.*t.flag ? 1.0 : 0.0) == t.value.number);
        } else if (t.op == Op::Contains || t.op == Op::NotContains) {
            const bool found = lower(fieldText(project_, task, t.field->id)).find(t.valueText) != std::string::npos;
            ok = (t.op == Op::Contains) == found;
        } else {
            const FieldValueView v = fieldValueView(project_, task, *t.field);
            const bool empty = v.kind == FieldValue::Kind::Empty || t.value.kind == FieldValue::Kind::Empty;
            const int c = compareFieldValues(v, t.valueView);
            switch (t.op) {
                case Op::Equals: ok = c == 0; break;
                case Op::NotEquals: ok = c != 0; break;
                case Op::Greater: ok = !empty && c > 0; break;
                case Op::GreaterEq: ok = !empty && c >= 0; break;
                case Op::Less: ok = !empty && c < 0; break;
                default: ok = !empty && c <= 0; break;
            }
        }
        group = ok;
    }
    return any || group;
}

void View::defineFilter(const FilterDefinition& filter) {
    if (filter.name.find_first_not_of(" \t") == std::string::npos) throw ViewError("a filter needs a name");
    if (equalsNoCase(filter.name, kAllTasks)) throw ViewError("the filter \"All Tasks\" cannot be redefined");
    compile(filter);  // refuse before anything changes
    if (FilterDefinition* existing = findFilter(filter.name)) *existing = filter;
    else filters_.push_back(filter);
}

void View::addCriterion(std::string_view filterName, const FilterCriterion& criterion) {
    FilterDefinition* f = findFilter(filterName);
    if (!f) throw ViewError("there is no filter called \"" + std::string(filterName) + "\"");
    FilterDefinition candidate = *f;
    candidate.criteria.push_back(criterion);
    compile(candidate);
    *f = std::move(candidate);
}

void View::applyFilter(std::string_view name) {
    ensureOrder();
    if (equalsNoCase(name, kAllTasks)) {
        filtered_ = false;
        passing_.clear();
        passingRows_.clear();
        applied_ = std::string(kAllTasks);
    } else {
        const FilterDefinition* f = findFilter(name);
        if (!f) throw ViewError("there is no filter called \"" + std::string(name) + "\"");
        const std::vector<Test> tests = compile(*f);
        // In row order, whatever the display order: the rows are read one after
        // the other instead of all over the schedule.
        std::vector<int> passing;
        std::vector<char> passingRows(project_.tasks.size(), 0);
        forEachTaskWithValues(project_.tasks, hasSummaryRow(project_) ? 1 : 0, [&](size_t i, const Task& t) {
            if (t.isNull || (t.summary && !f->showSummaryTasks) || !matches(tests, t)) return;
            passing.push_back(t.uid);
            passingRows[i] = 1;
        });
        passing_.assign(passing);
        passingRows_ = std::move(passingRows);
        filtered_ = true;
        applied_ = f->name;
    }
    rowsDirty_ = true;
    selected_.clear();
    if (const auto& shown = rows(); !shown.empty()) selected_.push_back(project_.tasks[shown.front()].uid);
}

void View::sort(const std::vector<SortKey>& keys, bool renumber, bool keepOutline) {
    ensureOrder();
    if (renumber) keepOutline = true;
    std::vector<RowSortKey> rowKeys;
    for (const auto& k : keys) {
        const FieldInfo* f = findField(k.field);
        if (!f) throw ViewError("cannot sort by field " + std::to_string(k.field));
        rowKeys.push_back({f, k.ascending});
    }
    const size_t n = project_.tasks.size();
    // The rows shown in row order: every row but the project summary. Their keys
    // are read in that order, one row after the other.
    std::vector<int> rowOrder;
    rowOrder.reserve(order_.size());
    for (int i = hasSummaryRow(project_) ? 1 : 0; i < static_cast<int>(n); ++i) rowOrder.push_back(i);
    const RowKeys sortKeys(project_, rowOrder, std::move(rowKeys));
    auto before = [&](int a, int b) { return sortKeys.before(a, b); };
    auto sortRows = [&](std::vector<int>& v) { sortKeys.sort(v); };

    if (std::is_sorted(rowOrder.begin(), rowOrder.end(), before)) {
        // Rows already in key order (a sort by ID after a run, most often): within
        // the outline too, since every summary's children keep their row order.
        order_ = std::move(rowOrder);
        outlineOrder_ = keepOutline;
    } else if (!keepOutline) {
        sortRows(rowOrder);
        order_ = std::move(rowOrder);
        outlineOrder_ = false;
    } else {
        // Children of each summary in row order, then sorted and flattened.
        std::vector<std::vector<int>> children(n + 1);
        const int root = static_cast<int>(n);
        std::vector<int> stack;  // open summaries, as row indexes
        for (int i : rowOrder) {
            const Task& t = project_.tasks[i];
            // A blank row stays where it is, under the summary open above it.
            if (t.isNull) {
                children[stack.empty() ? root : stack.back()].push_back(i);
                continue;
            }
            const int level = std::max(1, t.outlineLevel);
            while (!stack.empty() && project_.tasks[stack.back()].outlineLevel >= level) stack.pop_back();
            children[stack.empty() ? root : stack.back()].push_back(i);
            if (t.summary) stack.push_back(i);
        }
        std::vector<int> out;
        out.reserve(rowOrder.size());
        std::vector<std::pair<int, size_t>> walk{{root, 0}};
        for (auto& c : children) sortRows(c);
        while (!walk.empty()) {
            auto& [node, next] = walk.back();
            if (next == children[node].size()) {
                walk.pop_back();
                continue;
            }
            const int child = children[node][next++];
            out.push_back(child);
            if (!children[child].empty()) walk.emplace_back(child, 0);
        }
        order_ = std::move(out);
        outlineOrder_ = true;
    }
    if (renumber) {
        std::vector<Task> reordered;
        reordered.reserve(n);
        const bool summaryRow = hasSummaryRow(project_);
        if (summaryRow) reordered.push_back(std::move(project_.tasks.front()));
        for (int i : order_) reordered.push_back(std::move(project_.tasks[i]));
        for (size_t i = 0; i < reordered.size(); ++i) reordered[i].id = static_cast<int>(summaryRow ? i : i + 1);
        project_.tasks = std::move(reordered);
        project_.reindex();
        // The filter's result moves with its rows.
        if (filtered_) {
            std::vector<char> moved(passingRows_.size(), 0);
            for (size_t i = 0; i < order_.size(); ++i)
                moved[summaryRow ? i + 1 : i] = passingRows_[static_cast<size_t>(order_[i])];
            passingRows_ = std::move(moved);
        }
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(summaryRow ? i + 1 : i);
    }
    rowsDirty_ = true;
}

void View::setCollapsed(int uid, bool collapsed) {
    if (collapsed) collapsed_.insert(uid);
    else collapsed_.erase(uid);
    rowsDirty_ = true;
}

void View::showAllTasks() {
    collapsed_.clear();
    rowsDirty_ = true;
}

const std::vector<int>& View::rows() const {
    ensureOrder();
    if (!rowsDirty_) return rows_;
    rows_.clear();
    int hideBelow = -1;  // outline level of the collapsed summary being skipped
    for (int i : order_) {
        if (outlineOrder_ && !collapsed_.empty()) {
            const Task& t = project_.tasks[i];
            if (t.isNull) {
                if (hideBelow >= 0) continue;  // blank rows belong to the outline above them
            } else {
                if (hideBelow >= 0 && t.outlineLevel > hideBelow) continue;
                hideBelow = (t.summary && collapsed_.count(t.uid)) ? t.outlineLevel : -1;
            }
        }
        if (filtered_ && !passingRows_[static_cast<size_t>(i)]) continue;
        rows_.push_back(i);
    }
    rowsDirty_ = false;
    return rows_;
}

void View::selectAll() {
    selected_.clear();
    const auto& shown = rows();
    selected_.reserve(shown.size());
    for (int i : shown) selected_.push_back(project_.tasks[i].uid);
    keepSelectionSorted();
}

void View::keepSelectionSorted() {
    if (!std::is_sorted(selected_.begin(), selected_.end())) std::sort(selected_.begin(), selected_.end());
    selected_.erase(std::unique(selected_.begin(), selected_.end()), selected_.end());
}

void View::select(const std::vector<int>& rowIndexes) {
    selected_.clear();
    for (int i : rowIndexes)
        if (i >= 0 && i < static_cast<int>(project_.tasks.size())) selected_.push_back(project_.tasks[i].uid);
    keepSelectionSorted();
}

std::vector<int> View::selectedRows() const {
    std::vector<int> out;
    if (selected_.empty()) return out;
    for (int i : rows())
        if (std::binary_search(selected_.begin(), selected_.end(), project_.tasks[i].uid)) out.push_back(i);
    return out;
}

}  // namespace nodrava::schedule
