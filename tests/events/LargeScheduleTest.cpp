// A schedule larger than a 16-bit row number can name: its events sit past row
// 32,767 and every trace mode must run on them, after a retrieval finds them.
//
// The network is one chain (each task drives the next, one working hour each),
// so what every mode writes follows from a task's place against the events.

#include "EventsFixture.h"
#include "events/Retrieval.h"
#include "schedule/ProjectFile.h"
#include "tracerun/TraceRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

constexpr long kTasks = 40000;

struct Event {
    long id;
    std::string code;
    int targetDaysEarly;  // target date before the event's finish, in working days
};

// Ascending IDs are ascending finishes, so this is also the list order.
const std::vector<Event> kEvents = {{32800, "E1", 0}, {36000, "E2", 2}, {kTasks, "E3", 1}};

struct LargeSchedule {
    LargeSchedule() {
        auto file = schedule::ProjectFile::createEmpty();
        schedule::Project& p = file->project();
        p.name = "Large.xml";
        p.startDate = schedule::makeDateTime(2024, 1, 8, 8, 0);
        p.tasks.reserve(kTasks);
        for (int i = 1; i <= kTasks; ++i) {
            schedule::Task t;
            t.uid = i;
            t.id = i;
            t.name = "Task " + std::to_string(i);
            t.duration = 60;
            p.tasks.push_back(std::move(t));
            if (i > 1) {
                schedule::Link link;
                link.predecessorUid = i - 1;
                link.successorUid = i;
                p.links.push_back(link);
            }
        }
        p.reindex();
        app.openProject(std::move(file));
        app.calculateAll();
        for (const Event& e : kEvents) {
            set(e.id, "Text5", e.code);
            // Eight one-hour tasks make a working day.
            set(e.id, "Date1", schedule::formatGeneralDate(ctx.task(e.id - 8 * e.targetDaysEarly).finish()));
        }
        state.EndingFieldName = "Text5";
        state.TraceFieldName = "Text2";
        state.DurationFieldName = "Text4";
        state.TargetDateFieldName = "Date1";
        state.SecondaryFieldName = "Text3";
        trace::optTraceBackward_Click(ctx);
    }
    schedule::FieldId field(const char* name) { return app.fieldNameToFieldConstant(name); }
    std::string value(long id, const char* name) { return ctx.task(id).getField(field(name)); }
    void set(long id, const char* name, const std::string& v) { ctx.task(id).setField(field(name), v); }

    void retrieveAndTrace() {
        events::btnRetrieve_Click(ctx);
        ASSERT_TRUE(ui.errors.empty()) << ui.errors[0].procedure << " " << ui.errors[0].description;
        ui.messages.clear();
        tracerun::btnTraceOneWay_Click(ctx);
        ASSERT_TRUE(ui.errors.empty()) << ui.errors[0].procedure << " " << ui.errors[0].description;
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Process Complete"});
    }
    // The first event at or after the task: the one whose backward walk reaches it first.
    static const Event& firstEventFrom(long id) {
        for (const Event& e : kEvents)
            if (id <= e.id) return e;
        return kEvents.back();
    }

    host::BuiltinApplication app;
    RecordingUi ui;
    command::MainState state;
    command::MainContext ctx{app, ui, state, {}};
};

// Tasks around every boundary that matters: the 16-bit edge, each event, the last row.
const std::vector<long> kProbes = {1,     32766, 32767, 32768, 32769, 32799, 32800,
                                   32801, 35999, 36000, 36001, 39999, kTasks};

TEST(LargeSchedule, RetrievalListsEventsPastTheSixteenBitRow) {
    LargeSchedule f;
    events::btnRetrieve_Click(f.ctx);
    ASSERT_TRUE(f.ui.errors.empty());
    ASSERT_EQ(f.state.lstView.size(), kEvents.size());
    for (size_t k = 0; k < kEvents.size(); ++k) {
        EXPECT_EQ(f.state.lstView[k].id, std::to_string(kEvents[k].id));
        EXPECT_EQ(f.state.lstView[k].code, kEvents[k].code);
    }
}

TEST(LargeSchedule, PlainTraceBackwardAndForward) {
    {
        LargeSchedule f;
        f.retrieveAndTrace();
        for (long id : kProbes) EXPECT_EQ(f.value(id, "Text2"), LargeSchedule::firstEventFrom(id).code) << id;
    }
    {
        LargeSchedule f;
        trace::optTraceForward_Click(f.ctx);
        f.retrieveAndTrace();
        // The first event drives the rest of the chain; each later event's own row is overwritten.
        for (long id : kProbes) {
            const std::string expected = id < 32800 ? "" : id == 36000 ? "E2" : id == kTasks ? "E3" : "E1";
            EXPECT_EQ(f.value(id, "Text2"), expected) << id;
        }
    }
}

TEST(LargeSchedule, AppendTraceBackward) {
    LargeSchedule f;
    f.state.chkAppend = true;
    trace::chkAppend_Click(f.ctx);
    f.retrieveAndTrace();
    for (long id : kProbes) {
        std::string expected = ",";
        for (const Event& e : kEvents)
            if (id <= e.id) expected += e.code + ",";
        EXPECT_EQ(f.value(id, "Text2"), expected) << id;
    }
}

TEST(LargeSchedule, TotalSlackTraceKeepsTheSmallestSlackAndRestoresTheEvents) {
    LargeSchedule f;
    f.state.chkTotalSlackTrace = true;
    f.retrieveAndTrace();
    // Every task before an event is critical on the chain: its slack against the
    // event is the event's target offset, and the smallest wins (the earlier
    // event on a tie). The events' own slack is the scheduler's business.
    for (long id : kProbes) {
        if (id == 32800 || id == 36000 || id == kTasks) continue;
        const Event* best = nullptr;
        for (const Event& e : kEvents)
            if (id <= e.id && (!best || e.targetDaysEarly > best->targetDaysEarly)) best = &e;
        EXPECT_EQ(f.value(id, "Text4"), std::to_string(-best->targetDaysEarly)) << id;
        EXPECT_EQ(f.value(id, "Text2"), best->code) << id;
        EXPECT_EQ(f.value(id, "Text3"), kEvents.back().code) << id;  // the last event reaching it
    }
    for (const Event& e : kEvents) EXPECT_EQ(f.ctx.task(e.id).constraintType(), 0) << e.id;
}

}  // namespace
