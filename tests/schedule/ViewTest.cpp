#include "schedule/View.h"

#include "SharedData.h"
#include "SmallSchedule.h"
#include "schedule/FieldValues.h"
#include "schedule/ProjectFile.h"

#include <gtest/gtest.h>

using namespace nodrava::schedule;
using nodrava::testing::smallSchedule;

namespace {

FieldId id(const char* name) { return findField(name)->id; }

// The IDs of the rows shown ("-" for a blank row), in display order.
std::string shown(const Project& p, const View& v) {
    std::string s;
    for (int i : v.rows()) {
        if (!s.empty()) s += ' ';
        s += p.tasks[i].isNull ? "-" : std::to_string(p.tasks[i].id);
    }
    return s;
}

std::string selected(const Project& p, const View& v) {
    std::string s;
    for (int i : v.selectedRows()) {
        if (!s.empty()) s += ' ';
        s += p.tasks[i].isNull ? "-" : std::to_string(p.tasks[i].id);
    }
    return s;
}

FilterDefinition filter(std::string name, FilterCriterion first) {
    FilterDefinition f;
    f.name = std::move(name);
    f.criteria.push_back(std::move(first));
    return f;
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFieldText(p, task(2), FieldIds::Text1, "M1");
        setFieldText(p, task(6), FieldIds::Text1, "M2");
        setFieldText(p, task(1), FieldIds::Text1, "on the summary");
        setFieldText(p, task(3), id("Number1"), "4");
    }
    Task& task(int row) { return p.tasks[row]; }
    Project p = smallSchedule();
    View v{p};
};

}  // namespace

TEST_F(ViewTest, AllTasksShowsEveryRowButTheProjectSummary) {
    EXPECT_EQ(v.appliedFilter(), "All Tasks");
    EXPECT_EQ(shown(p, v), "1 2 3 - 5 6 7");
    v.defineFilter(filter("F", {"Text1", "equals", "M1"}));
    v.applyFilter("F");
    v.applyFilter("ALL TASKS");
    EXPECT_EQ(v.appliedFilter(), "All Tasks");
    EXPECT_EQ(shown(p, v), "1 2 3 - 5 6 7");
}

TEST_F(ViewTest, FiltersShowTheMatchingTasks) {
    const struct {
        std::vector<FilterCriterion> criteria;
        const char* rows;
    } cases[] = {
        {{{"Text1", "does not equal", ""}}, "2 6"},  // summaries never shown, blank rows neither
        {{{"Text1", "is greater than", std::string(18, ' ')}}, "2 6"},
        {{{"Text1", "equals", "m1"}}, "2"},
        {{{"Text1", "contains", "2"}}, "6"},
        {{{"Text1", "does not contain", "M"}}, "3 7"},
        {{{"Number1", "does not equal", "0"}}, "3"},
        {{{"Finish", "is less than", "3/3/2024"}}, "6 7"},
        {{{"Finish", "is greater than or equal to", "3/3/2024 17:00"}}, "2 3"},
        {{{"Actual Finish", "equals", "NA"}}, "2 3 7"},
        {{{"Deadline", "does not equal", "NA"}}, ""},
        {{{"Summary", "equals", "No"}}, "2 3 6 7"},
        {{{"Text1", "does not equal", "m2"}}, "2 3 7"},
        {{{"Text1", "equals", "M1 "}}, ""},
        {{{"Milestone", "equals", "Yes"}}, "3"},
        {{{"Critical", "does not equal", "Yes"}}, "2 3 6 7"},
        {{{"Text1", "does not equal", ""}, {"Actual Finish", "equals", "NA", "And"}}, "2"},
        {{{"Text1", "equals", "M1"}, {"Name", "equals", "Handover", "Or"}}, "2 7"},
        {{{"Text1", "equals", "M1"}, {"Name", "equals", "Frame", "or"}, {"Number1", "equals", "4", "Or"}}, "2 3 6"},
    };
    setFieldText(p, task(6), FieldIds::ActualFinish, "3/1/2024 17:00");
    task(3).milestone = true;
    for (const auto& c : cases) {
        FilterDefinition f;
        f.name = "Filter_Nodrava";
        f.criteria = c.criteria;
        v.defineFilter(f);
        v.applyFilter("filter_nodrava");
        EXPECT_EQ(v.appliedFilter(), "Filter_Nodrava");
        EXPECT_EQ(shown(p, v), c.rows) << c.criteria.front().field << " " << c.criteria.front().test;
    }
}

TEST_F(ViewTest, AFilterCanShowSummaryTasksWhenAsked) {
    FilterDefinition f = filter("With summaries", {"Text1", "does not equal", ""});
    f.showSummaryTasks = true;
    v.defineFilter(f);
    v.applyFilter("With summaries");
    EXPECT_EQ(shown(p, v), "1 2 6");
}

TEST_F(ViewTest, AFilterIsEvaluatedWhenApplied) {
    v.defineFilter(filter("F", {"Text1", "does not equal", ""}));
    v.applyFilter("F");
    setFieldText(p, task(7), FieldIds::Text1, "late");
    EXPECT_EQ(shown(p, v), "2 6");
    v.applyFilter("F");
    EXPECT_EQ(shown(p, v), "2 6 7");
}

TEST_F(ViewTest, BadDefinitionsAreRefusedAndChangeNothing) {
    v.defineFilter(filter("F", {"Text1", "equals", "M1"}));
    EXPECT_THROW(v.defineFilter(filter("F", {"No Such Field", "equals", "x"})), ViewError);
    EXPECT_THROW(v.defineFilter(filter("F", {"Text1", "resembles", "x"})), ViewError);
    EXPECT_THROW(v.defineFilter(filter("F", {"Finish", "equals", "someday"})), ViewError);
    EXPECT_THROW(v.addCriterion("F", {"Text1", "equals", "x", "Xor"}), ViewError);
    EXPECT_THROW(v.addCriterion("Missing", {"Text1", "equals", "x"}), ViewError);
    EXPECT_THROW(v.defineFilter(filter("All Tasks", {"Text1", "equals", "x"})), ViewError);
    EXPECT_THROW(v.applyFilter("Missing"), ViewError);
    ASSERT_EQ(v.filter("f")->criteria.size(), 1u);
    v.applyFilter("F");
    EXPECT_EQ(shown(p, v), "2");
}

TEST_F(ViewTest, SortsFlatOrWithinTheOutline) {
    v.sort({{FieldIds::Finish, true}}, false, false);
    EXPECT_EQ(shown(p, v), "5 6 7 3 1 2 -");  // ties keep row order, the blank row last
    v.sort({{FieldIds::Finish, true}}, false, true);
    EXPECT_EQ(shown(p, v), "5 6 7 1 3 2 -");
    v.sort({{FieldIds::Finish, false}}, false, true);
    EXPECT_EQ(shown(p, v), "1 2 3 - 7 5 6");
    v.sort({{FieldIds::ID, true}}, false, true);
    EXPECT_EQ(shown(p, v), "1 2 3 - 5 6 7");
    // Two keys: the second orders the ties of the first.
    setFieldText(p, task(7), FieldIds::Text1, "M1");
    v.sort({{FieldIds::Text1, true}, {FieldIds::Finish, false}}, false, false);
    EXPECT_EQ(shown(p, v), "3 5 2 7 6 1 -");
    // Rows keep their IDs when not renumbered.
    EXPECT_EQ(p.tasks[2].name, "Sketch");
}

TEST(ViewSort, RowsAlreadyInOrderStayAndFollowTheOutlineRuleOfTheSort) {
    // Without the blank row every row sorts by ID as it stands.
    Project p = smallSchedule();
    p.tasks.erase(p.tasks.begin() + 4);
    for (size_t i = 0; i < p.tasks.size(); ++i) p.tasks[i].id = static_cast<int>(i);
    p.reindex();
    View v{p};
    v.setCollapsed(10, true);
    v.selectAll();
    EXPECT_EQ(shown(p, v), "1 4 5 6");
    const struct {
        std::vector<SortKey> keys;
        bool keepOutline;
        const char* rows;
    } cases[] = {
        {{{FieldIds::ID, true}}, true, "1 4 5 6"},
        {{{FieldIds::ID, true}}, false, "1 2 3 4 5 6"},  // a flat sort shows a collapsed summary's tasks
        {{{FieldIds::Finish, true}}, false, "4 5 6 3 1 2"},
        {{{FieldIds::ID, true}}, true, "1 4 5 6"},
        {{{FieldIds::ID, false}}, true, "6 4 5 1"},
        {{{FieldIds::ID, true}}, false, "1 2 3 4 5 6"},
    };
    for (const auto& c : cases) {
        v.sort(c.keys, false, c.keepOutline);
        EXPECT_EQ(shown(p, v), c.rows);
    }
    EXPECT_EQ(selected(p, v), "1 4 5 6");  // the selection stays with its tasks
}

TEST_F(ViewTest, RenumberRewritesTheIDsAndKeepsSubtasksUnderTheirSummary) {
    v.sort({{FieldIds::Finish, true}}, true, false);
    std::vector<std::string> names;
    for (const Task& t : p.tasks) names.push_back(t.isNull ? "-" : t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Build", "Frame", "Handover", "Design", "Review", "Sketch", "-"}));
    for (size_t i = 0; i < p.tasks.size(); ++i) EXPECT_EQ(p.tasks[i].id, static_cast<int>(i));
    EXPECT_EQ(p.taskByUid(11)->id, 6);
    EXPECT_EQ(shown(p, v), "1 2 3 4 5 6 -");
    v.sort({{FieldIds::ID, true}}, false, true);
    EXPECT_EQ(shown(p, v), "1 2 3 4 5 6 -");
}

TEST_F(ViewTest, CollapsedOutlinesHideSubtasksUntilShowAll) {
    v.setCollapsed(10, true);
    v.setCollapsed(14, true);
    EXPECT_EQ(shown(p, v), "1 5 7");
    v.defineFilter(filter("F", {"Text1", "does not equal", ""}));
    v.applyFilter("F");
    EXPECT_EQ(shown(p, v), "");
    v.showAllTasks();
    v.applyFilter("F");
    EXPECT_EQ(shown(p, v), "2 6");
}

TEST_F(ViewTest, SelectionIsInDisplayOrderAndFollowsTheFilter) {
    EXPECT_EQ(selected(p, v), "");
    v.sort({{FieldIds::Finish, true}}, false, false);
    v.selectAll();
    EXPECT_EQ(selected(p, v), "5 6 7 3 1 2 -");
    v.defineFilter(filter("F", {"Text1", "does not equal", ""}));
    v.applyFilter("F");
    EXPECT_EQ(selected(p, v), "6");  // the first row shown, as after any filter
    v.selectAll();
    EXPECT_EQ(selected(p, v), "6 2");
}

TEST_F(ViewTest, ActiveViewByName) {
    EXPECT_TRUE(v.isGantt());
    v.setActiveView("task sheet");
    EXPECT_EQ(v.activeViewName(), "Task Sheet");
    EXPECT_FALSE(v.isGantt());
    EXPECT_THROW(v.setActiveView("Calendar"), ViewError);
    EXPECT_EQ(v.activeViewName(), "Task Sheet");
}

TEST(ViewOnFiles, BlankRowsStayUnderTheirSummaryInARealFile) {
    SKIP_WITHOUT_SHARED_DATA();
    auto file = ProjectFile::load(NODRAVA_SHARED_DIR "/data/mspdi/null-tasks-450min-day-msp2007.xml");
    Project& p = file->project();
    View v(p);
    EXPECT_EQ(shown(p, v), "1 - 3 4 - 6 - 8");
    // Sorted within each summary; blank rows last among their neighbours.
    v.sort({{FieldIds::Name, false}}, false, true);
    EXPECT_EQ(shown(p, v), "6 8 - 1 4 3 - -");
    v.setCollapsed(p.tasks[6].uid, true);
    EXPECT_EQ(shown(p, v), "6 1 4 3 - -");
}

namespace {

// A flat schedule of `n` rows with few distinct starts and finishes (many
// ties), unset finishes, blank rows, and a number with negative values and zero
// written both ways.
Project manyRows(int n) {
    Project p;
    Task root;
    root.uid = 0;
    root.id = 0;
    root.summary = true;
    root.outlineLevel = 0;
    p.tasks.push_back(root);
    for (int i = 1; i <= n; ++i) {
        Task t;
        t.uid = 1000 + 7 * i;  // not the row numbers
        t.id = i;
        t.isNull = i % 37 == 0;
        t.start = makeDateTime(2024, 1, 1 + (i * 7) % 5, 8);
        if (i % 11 != 0) t.finish = makeDateTime(2024, 2, 1 + (i * 3) % 4, 17);
        t.duration = ((i * 5) % 3) * 480;
        p.tasks.push_back(t);
        static const char* const numbers[] = {"-2.5", "0", "-0", "3", "", "1e3", "-1e3"};
        if (!t.isNull) setFieldText(p, p.tasks.back(), id("Number1"), numbers[i % 7]);
    }
    p.reindex();
    return p;
}

}  // namespace

TEST(ViewSort, ManyRowsSortByTheirKeysWithTiesInRowOrderAndEmptyValuesLast) {
    Project p = manyRows(300);
    const FieldId number1 = id("Number1");
    // Independently of the view: each row's values, compared key by key.
    auto expected = [&](const std::vector<SortKey>& keys) {
        std::vector<int> rows;
        for (int i = 1; i < static_cast<int>(p.tasks.size()); ++i) rows.push_back(i);
        auto value = [&](int row, FieldId f) -> std::optional<double> {
            const Task& t = p.tasks[static_cast<size_t>(row)];
            if (t.isNull) return std::nullopt;
            if (f == FieldIds::Start) return t.start ? std::optional<double>(double(*t.start)) : std::nullopt;
            if (f == FieldIds::Finish) return t.finish ? std::optional<double>(double(*t.finish)) : std::nullopt;
            if (f == FieldIds::Duration) return double(t.duration);
            const std::string* raw = t.customValue(f);
            return raw ? std::stod(*raw) : 0.0;
        };
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (const SortKey& k : keys) {
                const auto x = value(a, k.field), y = value(b, k.field);
                if (!x || !y) {
                    if (x.has_value() != y.has_value()) return x.has_value();
                    continue;
                }
                if (*x != *y) return k.ascending ? *x < *y : *x > *y;
            }
            return false;
        });
        return rows;
    };
    const std::vector<std::vector<SortKey>> cases = {
        {{FieldIds::Start, true}, {FieldIds::Finish, true}},
        {{FieldIds::Start, false}, {FieldIds::Finish, true}},
        {{FieldIds::Finish, false}},
        {{number1, true}},
        {{number1, false}, {FieldIds::Duration, true}},
        {{FieldIds::Duration, true}, {FieldIds::Start, false}, {FieldIds::Finish, false}},
    };
    View v{p};
    for (const auto& keys : cases) {
        // From row order and from the order the sort before left.
        for (int pass = 0; pass < 2; ++pass) {
            v.sort(keys, false, false);
            EXPECT_EQ(v.rows(), expected(keys)) << keys.size() << " keys, pass " << pass;
        }
        v.sort({{FieldIds::ID, true}}, false, false);
    }
}

TEST(ViewFilter, TheTasksPassingStayWithTheirRowsThroughSortsRenumbersAndRowsAddedBehindTheView) {
    Project p = manyRows(120);
    View v{p};
    v.sort({{FieldIds::Finish, false}}, false, false);  // displayed far from row order
    v.defineFilter(filter("F", {"Number1", "is greater than", "0"}));
    v.applyFilter("F");
    auto passingUids = [&] {
        std::vector<int> uids;
        for (int i : v.rows()) uids.push_back(p.tasks[static_cast<size_t>(i)].uid);
        return uids;
    };
    std::vector<int> expected;
    for (int i : v.rows()) {
        const Task& t = p.tasks[static_cast<size_t>(i)];
        EXPECT_GT(std::stod(*t.customValue(id("Number1"))), 0);
        expected.push_back(t.uid);
    }
    size_t positive = 0;
    for (const Task& t : p.tasks)
        if (const std::string* raw = t.customValue(id("Number1")); raw && std::stod(*raw) > 0) ++positive;
    EXPECT_EQ(expected.size(), positive);

    // Renumbered: the rows move, the same tasks pass, in the new order.
    v.sort({{FieldIds::Start, true}}, true, true);
    std::vector<int> afterRenumber = passingUids();
    EXPECT_EQ(afterRenumber.size(), expected.size());
    EXPECT_TRUE(std::is_permutation(afterRenumber.begin(), afterRenumber.end(), expected.begin()));
    // A row added behind the view's back is shown in row order with the rest
    // and does not pass; those that passed still do.
    Task added;
    added.uid = 99999;
    added.id = static_cast<int>(p.tasks.size());
    p.tasks.insert(p.tasks.begin() + 1, added);
    p.reindex();
    std::vector<int> afterInsert = passingUids();
    EXPECT_TRUE(std::is_permutation(afterInsert.begin(), afterInsert.end(), expected.begin()));
}
