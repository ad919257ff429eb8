#include "EventsFixture.h"
#include "events/MilestoneRelease.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

using Kept = std::tuple<int, std::string, std::string>;  // constraint type, date, deadline

// The example schedule: milestone codes in Text1, constraints on 2 (must start
// on), 50 and 84 (start no earlier than), 55 (finish no later than); deadlines
// on 12, 45 and 92.
struct Release : EventsFixture {
    Release() : EventsFixture(exampleSchedule()) {
        state.EndingFieldName = "Text1";
        app.filterApply("All Tasks");
    }
    std::map<long, Kept> snapshot() {
        std::map<long, Kept> all;
        for (host::HostTask* t : app.activeProject()->tasks())
            if (t) all[t->id()] = {t->constraintType(), t->constraintDate(), t->deadline()};
        return all;
    }
    void release() { events::Release_Milestone(ctx); }
    void restore() { events::Restore_Milestones(ctx); }
};

TEST(ReleaseE2E, ReleasesUnfinishedEventsAndDeadlinesAndGivesEverythingBack) {
    Release f;
    f.task(50).setDeadline(schedule::formatGeneralDate(f.task(50).finish() + 7 * 1440));
    const auto before = f.snapshot();
    f.release();
    EXPECT_TRUE(f.ui.errors.empty());
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.app.activeProject()->currentFilter(), events::kFilterName);
    EXPECT_EQ(f.task(2).constraintType(), 0);
    EXPECT_EQ(f.task(55).constraintType(), 0);
    EXPECT_EQ(f.task(50).constraintType(), 4);  // not an event
    for (long id : {12, 45, 92, 50}) EXPECT_EQ(f.task(id).deadline(), "NA") << id;
    ASSERT_TRUE(f.state.SavedConstraints);
    EXPECT_EQ(f.state.SavedConstraints->size(), 8u);
    ASSERT_TRUE(f.state.SavedDeadlines);
    EXPECT_EQ(f.state.SavedDeadlines->size(), 4u);
    EXPECT_EQ(f.app.statusBar(), "Releasing Deadlines");
    f.restore();
    EXPECT_EQ(f.snapshot(), before);
    EXPECT_EQ(f.app.statusBar(), "Restoring Deadlines");
}

TEST(ReleaseE2E, FinishedTasksKeepTheirConstraintAndDeadline) {
    Release f;
    f.set(2, "Actual Finish", schedule::formatGeneralDate(f.task(2).finish()));
    f.set(12, "Actual Finish", schedule::formatGeneralDate(f.task(12).finish()));
    ASSERT_TRUE(f.task(2).actualFinish());
    const int type2 = f.task(2).constraintType();
    const std::string deadline12 = f.task(12).deadline();
    f.release();
    EXPECT_EQ(f.task(2).constraintType(), type2);
    EXPECT_EQ(f.task(12).deadline(), deadline12);
    EXPECT_EQ(f.task(55).constraintType(), 0);
    f.restore();
}

TEST(ReleaseE2E, WhichValuesMarkAnEvent) {
    // A field named "Number..." marks the tasks whose value is not 0; any other
    // field the tasks with a value that is not blank.
    const struct {
        const char* field;
        long task;
        const char* value;
        bool released;
    } cases[] = {{"Number1", 55, "5", true}, {"Number1", 55, "0", false}, {"Number1", 55, "-2", true},
                 {"Text7", 55, "X", true},   {"Text7", 55, "", false},    {"Text7", 55, "   ", false}};
    for (const auto& c : cases) {
        Release f;
        f.state.EndingFieldName = c.field;
        f.set(c.task, c.field, c.value);
        f.release();
        EXPECT_EQ(f.task(c.task).constraintType(), c.released ? 0 : 7) << c.field << " '" << c.value << "'";
        EXPECT_EQ(f.state.SavedConstraints.has_value(), c.released);
        EXPECT_TRUE(f.ui.messages.empty());
        f.restore();
        EXPECT_EQ(f.task(c.task).constraintType(), 7);
    }
}

TEST(ReleaseE2E, NothingToReleaseLeavesBothTablesEmpty) {
    Release f;
    f.state.EndingFieldName = "Text9";
    for (long id : {12, 45, 92}) f.task(id).setDeadline("NA");
    f.state.SavedDeadlines = std::vector<command::SavedDeadline>{{12, "1/1/2020"}};  // an earlier run's
    const auto before = f.snapshot();
    f.release();
    EXPECT_FALSE(f.state.SavedConstraints);
    EXPECT_FALSE(f.state.SavedDeadlines);
    f.restore();
    EXPECT_EQ(f.snapshot(), before);
    EXPECT_TRUE(f.ui.errors.empty());
}

TEST(ReleaseE2E, DatesOfEveryFormComeBackExactly) {
    Release f;
    // A constraint date with minutes, one at midnight, and an event with a
    // date-less constraint.
    f.task(22).setConstraintType(4);
    f.task(22).setConstraintDate(schedule::formatGeneralDate(schedule::makeDateTime(2026, 9, 1, 10, 45)));
    f.task(31).setConstraintType(6);
    f.task(31).setConstraintDate(schedule::formatGeneralDate(schedule::makeDateTime(2026, 10, 1)));
    f.task(94).setDeadline(schedule::formatGeneralDate(schedule::makeDateTime(2027, 12, 20, 16, 30)));
    const auto before = f.snapshot();
    f.release();
    f.restore();
    EXPECT_EQ(f.snapshot(), before);
}

}  // namespace
