// Changes made through the host reach the scheduler without it searching the
// tasks: after each change (automatic calculation) or after "recalculate now"
// (manual), the results are those of a fresh full recalculation.

#include "host/BuiltinHost.h"

#include "SharedData.h"
#include "schedule/DateText.h"
#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"

#include <gtest/gtest.h>

using namespace nodrava;
namespace F = schedule::FieldIds;

namespace {

const std::string kFile = NODRAVA_SHARED_DIR "/data/mspdi/links-14tasks-msp2007.xml";

::testing::AssertionResult sameAsFresh(const schedule::Project& p) {
    schedule::Project fresh = p;
    schedule::Scheduler full(fresh);
    full.recalculate();
    for (size_t i = 0; i < fresh.tasks.size(); ++i) {
        const schedule::Task& want = fresh.tasks[i];
        const schedule::Task& got = p.tasks[i];
        if (got.start != want.start || got.finish != want.finish || got.lateFinish != want.lateFinish ||
            got.lateStart != want.lateStart || got.totalSlack != want.totalSlack || got.freeSlack != want.freeSlack)
            return ::testing::AssertionFailure() << "task UID " << want.uid << " differs";
    }
    return ::testing::AssertionSuccess();
}

struct Mode {
    const char* what;
    int calculation;  // -1 automatic, 0 manual
};

class HostRecalculation : public ::testing::TestWithParam<Mode> {};

TEST_P(HostRecalculation, EachKindOfChangeIsTakenIn) {
    SKIP_WITHOUT_SHARED_DATA();
    schedule::setDatePattern("%m/%d/%Y");
    host::BuiltinApplication app;
    app.openFile(kFile);
    app.setCalculation(GetParam().calculation);
    app.calculateAll();
    host::HostProject& project = *app.activeProject();
    std::vector<host::HostTask*> leaves;
    for (host::HostTask* t : project.tasks())
        if (t && !t->summary()) leaves.push_back(t);
    ASSERT_GE(leaves.size(), 4u);
    host::HostTask& last = *leaves.back();
    host::HostTask& early = *leaves[1];
    const auto when = [&] {
        if (GetParam().calculation == 0) app.calculateAll();
    };
    // A pin before the finish pulls every predecessor's late dates, then goes.
    last.setConstraintDate(schedule::formatGeneralDate(last.finish() - 3 * 1440));
    last.setConstraintType(static_cast<int>(schedule::ConstraintType::FinishNoLaterThan));
    when();
    EXPECT_TRUE(sameAsFresh(*app.model())) << "pinned";
    int behind = 0;
    for (const auto& t : app.model()->tasks) behind += t.totalSlack.value_or(0) < 0;
    EXPECT_GT(behind, 1) << "the pin reaches its predecessors";
    last.setConstraintDate("NA");
    last.setConstraintType(0);
    when();
    EXPECT_TRUE(sameAsFresh(*app.model())) << "unpinned";
    early.setDeadline(schedule::formatGeneralDate(early.start()));
    when();
    EXPECT_TRUE(sameAsFresh(*app.model())) << "deadline";
    early.setField(F::Duration, "9d");
    when();
    EXPECT_TRUE(sameAsFresh(*app.model())) << "duration";
    auto link = last.addDependency(*leaves[0], 1, 20 * 480);
    when();
    EXPECT_TRUE(sameAsFresh(*app.model())) << "link added";
    link->Delete();
    when();
    EXPECT_TRUE(sameAsFresh(*app.model())) << "link deleted";
}

INSTANTIATE_TEST_SUITE_P(Modes, HostRecalculation, ::testing::Values(Mode{"automatic", -1}, Mode{"manual", 0}),
                         [](const auto& p) { return std::string(p.param.what); });

}  // namespace
