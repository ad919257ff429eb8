#include "GraphHost.h"
#include "command/ListView.h"
#include "schedule/DateText.h"
#include "schedule/DateTime.h"
#include "trace/TraceList.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace nodrava;
using namespace nodrava::testing;
using schedule::makeDateTime;

namespace {

struct ListFixture {
    ListFixture() : host(6) {
        host.task(1).finish_ = makeDateTime(2026, 3, 10, 17);
        host.task(2).finish_ = makeDateTime(2026, 3, 2, 17);
        host.task(3).finish_ = makeDateTime(2026, 3, 5);
        for (long id : {4, 5, 6}) host.task(id).finish_ = makeDateTime(2026, 4, 1, 17);
        host.task(6).finish_ = makeDateTime(2026, 3, 1, 8);
        trace::optTraceBackward_Click(ctx);
    }
    void add(const std::string& id, const std::string& code) {
        state.fldID = id;
        state.fldMilestone = code;
        trace::btnAdd_Click(ctx);
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const auto& r : state.lstView) out.push_back(r.id);
        return out;
    }
    GraphHost host;
    RecordingUi ui;
    command::MainState state;
    command::MainContext ctx{host, ui, state, {}};
};

TEST(TraceList, RowsComeInFinishOrderWhateverTheOrderOfAdding) {
    std::vector<std::string> order{"1", "2", "3"};
    do {
        ListFixture f;
        for (const auto& id : order) f.add(id, "C" + id);
        EXPECT_EQ(f.ids(), (std::vector<std::string>{"2", "3", "1"}));
        EXPECT_EQ(f.state.lstView[0].code, "C2");
        EXPECT_EQ(f.state.lstView[0].finish, schedule::formatShortDate(makeDateTime(2026, 3, 2)));
        EXPECT_EQ(f.state.tbCount, "3 items to trace backward");
        EXPECT_TRUE(f.ui.messages.empty());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(TraceList, EqualFinishesComeOutInTheExchangeSortsOrder) {
    ListFixture f;
    f.add("4", "X1");
    f.add("5", "X2");
    f.add("6", "Y");  // earlier than both: its swap reverses the two equal rows
    EXPECT_EQ(f.ids(), (std::vector<std::string>{"6", "5", "4"}));
}

TEST(TraceList, AddRefusals) {
    const struct {
        const char* id;
        const char* code;
        const char* message;
    } cases[] = {{"", "A", "Please enter a value for ID and Milestone."},
                 {"1", "", "Please enter a value for ID and Milestone."},
                 {"abc", "A", "ID not found"},
                 {"99", "A", "ID not found"},
                 {"0", "A", "ID not found"},
                 {"2", "A", "ID not found"}};  // a blank row
    for (const auto& c : cases) {
        ListFixture f;
        f.host.project.rows[2].reset();
        f.state.tbCount = "stale";
        f.add(c.id, c.code);
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.id;
        EXPECT_EQ(f.ui.messages[0], c.message);
        EXPECT_EQ(f.state.fldID, c.id);
        EXPECT_EQ(f.state.fldMilestone, c.code);
        EXPECT_TRUE(f.state.lstView.empty());
        const bool notFound = std::string(c.message) == "ID not found";
        EXPECT_EQ(f.state.fldIDFocus, notFound);
        EXPECT_EQ(f.state.tbCount, notFound ? "0 items to trace backward" : "stale");
    }
}

TEST(TraceList, DuplicateIdIsIgnoredSilently) {
    ListFixture f;
    f.add("1", "A");
    f.add("1", "B");
    ASSERT_EQ(f.state.lstView.size(), 1u);
    EXPECT_EQ(f.state.lstView[0].code, "A");
    EXPECT_TRUE(f.state.fldID.empty());
    EXPECT_TRUE(f.state.fldMilestone.empty());
    EXPECT_TRUE(f.ui.messages.empty());
    f.add("01", "C");  // compared as text
    EXPECT_EQ(f.state.lstView.size(), 2u);
}

TEST(TraceList, DeleteRemovesEverySelectedRow) {
    ListFixture f;
    for (const char* id : {"1", "2", "3"}) f.add(id, "A");
    f.state.btnDeleteEnabled = true;
    f.state.lstView[0].selected = true;
    f.state.lstView[2].selected = true;
    trace::btnDelete_Click(f.ctx);
    EXPECT_EQ(f.ids(), (std::vector<std::string>{"3"}));
    EXPECT_FALSE(f.state.btnDeleteEnabled);
    EXPECT_EQ(f.state.tbCount, "1 items to trace backward");
}

TEST(TraceList, DirectionOptionsAndTheTwoBoxes) {
    ListFixture f;
    EXPECT_EQ(f.state.btnTraceOneWayCaption, "Run Trace Backward");
    EXPECT_EQ(f.state.tbCount, "0 items to trace backward");
    EXPECT_EQ(f.state.fldIDToolTip, "ID of the field that you want to trace backward.");
    trace::optTraceForward_Click(f.ctx);
    EXPECT_EQ(f.state.btnTraceOneWayCaption, "Run Trace Forward");
    EXPECT_EQ(f.state.tbCount, "0 items to trace forward");
    EXPECT_EQ(f.state.fldIDToolTip, "ID of the field that you want to trace forward.");
    EXPECT_FALSE(f.state.chkTotalSlackTraceEnabled);
    f.state.chkAppend = true;
    trace::chkAppend_Click(f.ctx);
    trace::optTraceBackward_Click(f.ctx);
    EXPECT_FALSE(f.state.chkTotalSlackTraceEnabled);
    f.state.chkAppend = false;
    trace::chkAppend_Click(f.ctx);
    EXPECT_TRUE(f.state.chkTotalSlackTraceEnabled);
}

TEST(TraceList, UnreadableFinishKeepsTheListAndIsReported) {
    ListFixture f;
    f.add("1", "A");
    command::RowTable bad{{"2", "B", "not a date"}};
    command::updateListView(f.ctx, bad);
    EXPECT_EQ(f.ids(), (std::vector<std::string>{"1"}));
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].procedure, "updateListView");
    EXPECT_EQ(f.ui.errors[0].description, "13-Type mismatch");
}

TEST(TraceList, TypedRowsCarryTheTimeOfDayTheListShowsTheDate) {
    ListFixture f;
    f.add("1", "A");
    EXPECT_EQ(f.state.lstView[0].finish, schedule::formatShortDate(makeDateTime(2026, 3, 10)));
    command::RowTable late{{"2", "B", schedule::formatGeneralDate(makeDateTime(2026, 3, 10, 18))}};
    command::updateListView(f.ctx, late);
    // The shown row counts from midnight, the new one at 18:00: the new one comes last.
    EXPECT_EQ(f.ids(), (std::vector<std::string>{"1", "2"}));
}

TEST(TraceList, ProbesNeverFail) {
    ListFixture f;
    f.host.project.rows[3].reset();
    EXPECT_TRUE(command::IsValidTaskID(f.ctx, "1"));
    for (const char* id : {"abc", "0", "3", "77", ""}) EXPECT_FALSE(command::IsValidTaskID(f.ctx, id)) << id;
    EXPECT_FALSE(command::AreThereRecords(f.ctx));  // the fake shows no row under "All Tasks"
}

}  // namespace
