#include "GraphHost.h"
#include "events/MilestoneRelease.h"
#include "tracerun/TraceRun.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

struct RunFixture {
    explicit RunFixture(int n, const std::vector<std::pair<int, int>>& links = {}) : host(n, links) {
        state.TraceFieldName = "Text1";
        host.project.filter = "Critical";
        host.calc = -1;
    }
    void list(std::initializer_list<std::pair<const char*, const char*>> rows) {
        for (auto [id, code] : rows) state.lstView.push_back({id, code, "1/1/2026"});
    }
    void run() { tracerun::btnTraceOneWay_Click(ctx); }
    bool called(const std::string& call) const {
        return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
    }
    GraphHost host;
    RecordingUi ui;
    command::MainState state;
    int busy = 0;
    command::MainContext ctx{host, ui, state, [this](bool on) { busy += on ? 1 : -1; }};
};

TEST(TraceRun, BackwardRunPutsTheViewBackAndSaysProcessComplete) {
    RunFixture f(4, {{1, 2}, {2, 3}, {4, 3}});
    f.host.task(1).fields[kText + 1] = "old";
    f.list({{"3", "A"}});
    f.run();
    for (long id : {1, 2, 3, 4}) EXPECT_EQ(f.host.text(id), "A");
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"Process Complete"});
    EXPECT_TRUE(f.ui.errors.empty());
    EXPECT_EQ(f.host.status, "");
    EXPECT_EQ(f.host.calc, -1);
    EXPECT_TRUE(f.host.updating);
    EXPECT_EQ(f.busy, 0);
    EXPECT_EQ(f.state.SavedFilterName, "Critical");
    const std::vector<std::string> tail(f.host.calls.end() - 3, f.host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"selectSheet", "filterApply Critical", "sort ID"}));
    EXPECT_FALSE(f.state.startIDEnabled);
    EXPECT_FALSE(f.state.endIDEnabled);
}

TEST(TraceRun, ForwardRunLeavesTheView) {
    RunFixture f(3, {{1, 2}});
    f.state.optTraceForward = true;
    f.list({{"1", "A"}});
    f.run();
    EXPECT_EQ(f.host.text(2), "A");
    EXPECT_FALSE(f.called("filterApply Critical"));
    EXPECT_FALSE(f.called("sort ID"));
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"Process Complete"});
    EXPECT_FALSE(f.state.startIDEnabled);
}

TEST(TraceRun, RefusalsChangeNothing) {
    const struct {
        const char* field;
        bool emptyList;
        const char* message;
    } cases[] = {{"Number1", false, "Please identify the empty MSProject text field to store the trace code."},
                 {"", false, "Please identify the empty MSProject text field to store the trace code."},
                 {"Text1", true, "Please enter at least one ID to trace."}};
    for (const auto& c : cases) {
        RunFixture f(2, {{1, 2}});
        f.state.TraceFieldName = c.field;
        f.host.task(2).fields[kText + 1] = "kept";
        if (!c.emptyList) f.list({{"2", "A"}});
        f.run();
        EXPECT_EQ(f.ui.messages.front(), c.message);
        EXPECT_EQ(f.host.text(2), "kept");
        EXPECT_TRUE(f.host.updating);
        EXPECT_EQ(f.host.calc, -1);
        EXPECT_EQ(f.busy, 0);
        EXPECT_TRUE(f.ui.errors.empty());
    }
}

TEST(TraceRun, UnknownTextFieldIsReportedByTheCheck) {
    RunFixture f(2);
    f.state.TraceFieldName = "Textual";
    f.list({{"1", "A"}});
    f.run();
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].procedure, "Verify_Trace_Field");
    EXPECT_TRUE(f.host.updating);
}

TEST(TraceRun, RunningTwiceGivesTheSameFields) {
    for (bool append : {false, true}) {
        RunFixture f(5, {{1, 3}, {2, 3}, {3, 4}, {3, 5}});
        f.state.chkAppend = append;
        f.list({{"4", "A"}, {"5", "B"}});
        f.run();
        std::vector<std::string> first;
        for (long id = 1; id <= 5; ++id) first.push_back(f.host.text(id));
        f.run();
        for (long id = 1; id <= 5; ++id) EXPECT_EQ(f.host.text(id), first[id - 1]) << id;
        EXPECT_EQ(f.host.text(3), append ? ",A,B," : "A");
    }
}

TEST(TraceRun, APrepareThatFailsLeavesTheWindowEnabled) {
    RunFixture f(3, {{1, 2}});
    f.list({{"2", "A"}});
    f.host.failCalculationMode = true;
    f.run();
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].procedure, "btnTraceOneWay_Click");
    EXPECT_EQ(f.busy, 0);
    EXPECT_TRUE(f.host.updating);
}

TEST(TraceRun, RowIdBeyondThirtyTwoBitsEndsTheRunThroughItsTrap) {
    RunFixture f(3, {{1, 2}});
    f.list({{"2", "A"}, {"3000000000", "B"}, {"3", "C"}});
    f.run();
    EXPECT_EQ(f.host.text(1), "A");
    EXPECT_EQ(f.host.text(3), "");
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].procedure, "btnTraceOneWay_Click");
    EXPECT_EQ(f.ui.errors[0].description, "6-Overflow");
    EXPECT_TRUE(f.ui.messages.empty());  // no "Process Complete"
    EXPECT_EQ(f.host.status, "Trace back Item 2 of 3");
    EXPECT_FALSE(f.called("sort ID"));
    EXPECT_EQ(f.host.calc, -1);
    EXPECT_TRUE(f.host.updating);
    EXPECT_EQ(f.busy, 0);
}

TEST(TraceRun, OverflowInRowTwoOfFourSkipsTheRest) {
    // Rows 1..4 trace forward from tasks 1..4, all into 5 -> 6; codes of 130
    // characters overflow task 6 on the second row's second level.
    RunFixture f(8, {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 6}, {3, 7}, {4, 8}});
    f.state.optTraceForward = true;
    f.state.chkAppend = true;
    const std::string a(130, 'a'), b(130, 'b');
    f.state.lstView = {{"1", a, "1/1/2026"}, {"2", b, "1/2/2026"}, {"3", "C", "1/3/2026"}, {"4", "D", "1/4/2026"}};
    f.run();
    EXPECT_EQ(f.host.text(6), "," + a + ",");
    EXPECT_EQ(f.host.text(5), "," + a + "," + b + ",");
    EXPECT_EQ(f.host.text(7), "");
    EXPECT_EQ(f.host.text(8), "");
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_TRUE(f.ui.wraps[0]);
    EXPECT_EQ(f.ui.messages[1], "Process Complete");
    EXPECT_EQ(f.host.status, "");
}

// A total slack run on the fake: tasks 10 and 20 are the events (Text5 holds
// their code), task 20 and task 7 have deadlines.
struct SlackRunFixture : RunFixture {
    SlackRunFixture() : RunFixture(20, {{6, 7}, {7, 10}, {7, 20}}) {
        state.EndingFieldName = "Text5";
        state.DurationFieldName = "Number1";
        state.TargetDateFieldName = "Date1";
        state.SecondaryFieldName = "Text2";
        state.chkTotalSlackTrace = true;
        for (long id : {10, 20}) {
            host.task(id).fields[kText + 5] = id == 10 ? "A" : "B";
            host.task(id).fields[kDate + 1] = id == 10 ? "3/2/2026 5:00:00 PM" : "3/9/2026 5:00:00 PM";
        }
        host.task(10).constraintType_ = 4;
        host.task(10).constraintDate_ = "2/2/2026 8:00:00 AM";
        host.task(20).deadline_ = "3/20/2026 5:00:00 PM";
        host.task(7).deadline_ = "3/1/2026 5:00:00 PM";
        host.selectionByField = {{"Text5", {10, 20}}, {"Deadline", {7, 20}}};
        host.onRecalculate = [](GraphHost& h) {
            const bool b = h.task(20).constraintType_ == 7;
            h.task(6).slack_ = (b ? 3 : 5) * 480;
            h.task(7).slack_ = (b ? 3 : 5) * 480;
            // What the run pinned, and what it had released, while the events are traced.
            if (h.task(10).constraintType_ == 7 || b) {
                EXPECT_EQ(h.task(7).deadline_, "NA");
                EXPECT_EQ(h.task(20).deadline_, "NA");
            }
        };
        list({{"10", "A"}, {"20", "B"}});
    }
    void expectGivenBack() {
        EXPECT_EQ(host.task(10).constraintType_, 4);
        EXPECT_EQ(host.task(10).constraintDate_, "2/2/2026 8:00:00 AM");
        EXPECT_EQ(host.task(20).constraintType_, 0);
        EXPECT_EQ(host.task(20).constraintDate_, "NA");
        EXPECT_EQ(host.task(20).deadline_, "3/20/2026 5:00:00 PM");
        EXPECT_EQ(host.task(7).deadline_, "3/1/2026 5:00:00 PM");
    }
};

TEST(TraceRun, TotalSlackRunPinsEachEventAndGivesEverythingBack) {
    SlackRunFixture f;
    f.host.task(6).fields[kNumber + 1] = "-9";  // emptied before the first row
    f.run();
    EXPECT_TRUE(f.ui.errors.empty());
    EXPECT_EQ(f.host.task(7).getField(kNumber + 1), "3");
    EXPECT_EQ(f.host.text(7), "B");
    EXPECT_EQ(f.host.task(6).getField(kNumber + 1), "3");
    EXPECT_EQ(f.host.text(6, 2), "B");
    f.expectGivenBack();
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"Process Complete"});
}

TEST(TraceRun, EventsWithoutATargetAreNamedAtTheEnd) {
    SlackRunFixture f;
    f.host.task(10).fields[kDate + 1] = "NA";
    f.host.task(20).fields.erase(kDate + 1);
    f.run();
    EXPECT_TRUE(f.ui.errors.empty());
    EXPECT_EQ(f.state.EventsWithoutTarget, (std::vector<long>{10, 20}));
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_NE(f.ui.messages[0].find("ID 10, 20"), std::string::npos) << f.ui.messages[0];
    EXPECT_EQ(f.ui.messages[1], "Process Complete");
    f.expectGivenBack();
    f.ui.messages.clear();
    f.host.task(10).fields[kDate + 1] = "3/2/2026 5:00:00 PM";
    f.host.task(20).fields[kDate + 1] = "3/9/2026 5:00:00 PM";
    f.run();  // the next run starts its list afresh
    EXPECT_TRUE(f.state.EventsWithoutTarget.empty());
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"Process Complete"});
}

TEST(TraceRun, StoppedTotalSlackRunStillGivesEverythingBack) {
    SlackRunFixture f;
    f.state.lstView[1].id = "40000";  // the second row cannot be traced
    f.run();
    ASSERT_FALSE(f.ui.errors.empty());
    EXPECT_EQ(f.ui.errors[0].procedure, "btnTraceOneWay_Click");
    f.expectGivenBack();
    EXPECT_EQ(f.host.calc, -1);
}

TEST(TraceRun, MissingSlackFieldStopsBeforeAnyChange) {
    SlackRunFixture f;
    f.state.SecondaryFieldName.clear();
    f.host.task(7).fields[kText + 1] = "kept";
    f.run();
    EXPECT_EQ(f.ui.messages,
              std::vector<std::string>{
                  "Please identify the the empty MSProject duration field, target date, and an empty text field."});
    EXPECT_EQ(f.host.text(7), "kept");
    EXPECT_EQ(f.host.task(7).deadline_, "3/1/2026 5:00:00 PM");
    EXPECT_TRUE(f.host.updating);
}

TEST(TraceRun, ForwardRunWithTheSlackBoxOnlyEmptiesTheFields) {
    SlackRunFixture f;
    f.state.optTraceForward = true;
    f.host.task(6).fields[kNumber + 1] = "4";
    f.host.task(6).fields[kText + 2] = "Z";
    f.run();
    EXPECT_EQ(f.host.task(6).getField(kNumber + 1), "");
    EXPECT_EQ(f.host.text(6, 2), "");
    EXPECT_EQ(f.host.text(10), "A");
    EXPECT_EQ(f.host.recalcs, 0);
}

TEST(Release, AStoppedReleaseKeepsNoStaleRowsForTheRestore) {
    SlackRunFixture f;
    events::Release_Milestone(f.ctx);
    ASSERT_TRUE(f.state.SavedDeadlines);
    events::Restore_Milestones(f.ctx);
    // Second release: the host fails on the second event.
    f.host.task(10).constraintType_ = 6;
    f.host.task(7).deadline_ = "4/1/2026 5:00:00 PM";
    f.host.task(20).failConstraintDate = true;
    events::Release_Milestone(f.ctx);
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].procedure, "Release_Milestone");
    ASSERT_TRUE(f.state.SavedConstraints);
    EXPECT_EQ(f.state.SavedConstraints->size(), 1u);
    EXPECT_FALSE(f.state.SavedDeadlines);  // the earlier release's deadlines are gone
    events::Restore_Milestones(f.ctx);
    EXPECT_EQ(f.host.task(10).constraintType_, 6);
    EXPECT_EQ(f.host.task(7).deadline_, "4/1/2026 5:00:00 PM");  // never released, never overwritten
}

TEST(Release, ARestoreWithAFailedRowPutsBackTheRestAndRecalculates) {
    SlackRunFixture f;
    events::Release_Milestone(f.ctx);
    f.host.task(10).failConstraintDate = true;
    const int recalcs = f.host.recalcs;
    events::Restore_Milestones(f.ctx);
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].procedure, "Restore_Milestones");
    EXPECT_EQ(f.host.task(10).constraintType_, 4);
    EXPECT_EQ(f.host.task(20).deadline_, "3/20/2026 5:00:00 PM");
    EXPECT_EQ(f.host.task(7).deadline_, "3/1/2026 5:00:00 PM");
    EXPECT_EQ(f.host.recalcs, recalcs + 1);
}

}  // namespace

namespace {

// Task 6, listed by hand with a constraint of its own: the release does not take it.
struct ConstrainedRowFixture : SlackRunFixture {
    ConstrainedRowFixture() {
        host.task(6).constraintType_ = 4;
        host.task(6).constraintDate_ = "1/5/2026 8:00:00 AM";
        host.task(6).fields[kDate + 1] = "1/30/2026 5:00:00 PM";
        list({{"6", "C"}});
    }
};

TEST(TraceRun, AListedTaskTheReleaseDidNotTakeKeepsItsConstraint) {
    ConstrainedRowFixture f;
    f.run();
    EXPECT_TRUE(f.ui.errors.empty());
    EXPECT_EQ(f.host.task(6).constraintType_, 4);
    EXPECT_EQ(f.host.task(6).constraintDate_, "1/5/2026 8:00:00 AM");
    f.expectGivenBack();
}

TEST(TraceRun, APinThatFailsHalfWayIsUndone) {
    ConstrainedRowFixture f;
    f.host.onRecalculate = [](GraphHost& h) {
        if (h.task(6).constraintType_ == 7) throw host::HostError(1100, "The schedule cannot be calculated");
    };
    f.run();
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.host.task(6).constraintType_, 4);
    EXPECT_EQ(f.host.task(6).constraintDate_, "1/5/2026 8:00:00 AM");
    f.expectGivenBack();
}

}  // namespace
