#include "EventsFixture.h"
#include "SharedData.h"
#include "events/Retrieval.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

// The software development schedule with its completion milestones marked in
// Text5; task 25 is a summary and is marked too.
struct Retrieval : EventsFixture {
    Retrieval() : EventsFixture(sharedSchedule("software-development-87tasks-msp2016.xml")) {
        state.EndingFieldName = "Text5";
        state.TraceFieldName = "Text1";
        for (long id : {86, 16, 47, 31, 56}) set(id, "Text5", "M" + std::to_string(id));
        set(46, "Text5", "M47");  // same value as 47, same finish too
        set(25, "Text5", "SUM");
        app.filterApply("All Tasks");
    }
    void retrieve() { events::btnRetrieve_Click(ctx); }
    void expectViewPutBack(const std::string& filter) {
        EXPECT_EQ(app.activeProject()->currentFilter(), filter);
        const auto& rows = app.view()->rows();
        std::vector<int> ids;
        for (int r : rows) ids.push_back(app.model()->tasks[r].id);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        EXPECT_EQ(app.calculation(), -1);
        EXPECT_TRUE(app.screenUpdating());
    }
};

TEST(RetrievalE2E, EventsInFinishOrderOneRowEachSummariesLeftOut) {
    SKIP_WITHOUT_SHARED_DATA();
    Retrieval f;
    f.retrieve();
    EXPECT_TRUE(f.ui.errors.empty());
    EXPECT_TRUE(f.ui.messages.empty());
    const auto ids = f.listIds();
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids.front(), "16");
    EXPECT_EQ(ids.back(), "86");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "25"), 0);
    for (size_t i = 1; i < f.state.lstView.size(); ++i)
        EXPECT_LE(*schedule::parseDateText(f.state.lstView[i - 1].finish),
                  *schedule::parseDateText(f.state.lstView[i].finish));
    const auto row46 =
        std::find_if(f.state.lstView.begin(), f.state.lstView.end(), [](auto& r) { return r.id == "46"; });
    ASSERT_NE(row46, f.state.lstView.end());
    EXPECT_EQ(row46->code, "M47");
    EXPECT_EQ(row46->finish, schedule::formatShortDate(f.task(46).finish()));
    EXPECT_EQ(f.state.tbCount, "6 items to trace backward");
    f.expectViewPutBack("All Tasks");
}

TEST(RetrievalE2E, RetrievingTwiceKeepsEachTaskOnceAndHandRowsStay) {
    SKIP_WITHOUT_SHARED_DATA();
    Retrieval f;
    f.state.fldID = "2";
    f.state.fldMilestone = "HAND";
    trace::btnAdd_Click(f.ctx);
    f.retrieve();
    f.retrieve();
    auto ids = f.listIds();
    EXPECT_EQ(ids.size(), 7u);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(f.state.lstView.front().code, "HAND");
}

TEST(RetrievalE2E, TaskUnderACollapsedSummaryIsFound) {
    SKIP_WITHOUT_SHARED_DATA();
    Retrieval f;
    f.app.view()->setCollapsed(f.task(42).uniqueId(), true);  // hides 43..47
    f.app.view()->setCollapsed(f.task(32).uniqueId(), true);
    f.retrieve();
    const auto ids = f.listIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "47"), ids.end());
}

TEST(RetrievalE2E, NothingMarkedSaysSoAndPutsTheViewBack) {
    SKIP_WITHOUT_SHARED_DATA();
    Retrieval f;
    for (long id : {86, 16, 47, 31, 56, 46, 25}) f.set(id, "Text5", "");
    f.app.filterEdit("Late", {"Finish", "is greater than", schedule::formatGeneralDate(f.task(40).finish())});
    f.app.filterApply("Late");
    f.retrieve();
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"No values found"});
    EXPECT_TRUE(f.state.lstView.empty());
    f.expectViewPutBack("Late");
}

TEST(RetrievalE2E, RefusalsLeaveTheViewAlone) {
    SKIP_WITHOUT_SHARED_DATA();
    const struct {
        const char* ending;
        const char* trace;
        const char* view;
        const char* message;
    } cases[] = {{"", "Text1", "Gantt Chart", "Please enter the trace field and the ending point field."},
                 {"Text5", "", "Gantt Chart", "Please enter the trace field and the ending point field."},
                 {"Text5", "Text1", "Task Sheet", "This function can only be used while in a Gantt view"}};
    for (const auto& c : cases) {
        Retrieval f;
        f.state.EndingFieldName = c.ending;
        f.state.TraceFieldName = c.trace;
        f.app.setActiveView(c.view);
        f.app.filterEdit("Late", {"Finish", "is greater than", schedule::formatGeneralDate(f.task(40).finish())});
        f.app.filterApply("Late");
        f.app.sort("Finish", false);
        const auto rowsBefore = f.app.view()->rows();
        f.retrieve();
        EXPECT_EQ(f.ui.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(f.app.view()->rows(), rowsBefore);
        EXPECT_EQ(f.app.activeProject()->currentFilter(), "Late");
        EXPECT_TRUE(f.state.lstView.empty());
    }
}

TEST(RetrievalE2E, UnknownEndingFieldSurfacesFromTheLookup) {
    SKIP_WITHOUT_SHARED_DATA();
    Retrieval f;
    f.state.EndingFieldName = "Text99";
    EXPECT_THROW(f.retrieve(), host::HostError);
}

}  // namespace
