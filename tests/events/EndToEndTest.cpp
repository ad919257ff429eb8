// Retrieve, run and check the written fields against a computation of their own:
// reachability over the file's links for the plain and Append traces, and for
// the total slack trace a scheduler run per event on a second copy of the file.

#include "EventsFixture.h"
#include "SharedData.h"
#include "events/Retrieval.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"
#include "tracerun/TraceRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

struct Setup {
    const char* name;
    std::string path;
    const char* endingField;
    // Marks the events (and their target dates in Date1) when the file has none.
    std::function<void(EventsFixture&)> mark;
};

void markSoftwareMilestones(EventsFixture& f) {
    long shift = 0;
    for (long id : {16, 24, 31, 41, 47, 56, 66, 73, 80, 86}) {
        f.set(id, "Text5", "M" + std::to_string(id));
        // Targets from three days early to three days late.
        f.set(id, "Date1", schedule::formatGeneralDate(f.task(id).finish() + (shift++ % 7 - 3) * 1440));
    }
}

std::vector<Setup> setups() {
    return {{"software", sharedSchedule("software-development-87tasks-msp2016.xml"), "Text5", markSoftwareMilestones},
            {"example", exampleSchedule(), "Text1", {}}};
}

struct TraceRunFixture : EventsFixture {
    explicit TraceRunFixture(const Setup& s) : EventsFixture(s.path) {
        if (s.mark) s.mark(*this);
        state.EndingFieldName = s.endingField;
        state.TraceFieldName = "Text2";
        state.DurationFieldName = "Text4";
        state.TargetDateFieldName = "Date1";
        state.SecondaryFieldName = "Text3";
        events::btnRetrieve_Click(ctx);
        EXPECT_GE(state.lstView.size(), 8u);
    }
    void trace() {
        ui.messages.clear();
        tracerun::btnTraceOneWay_Click(ctx);
        EXPECT_TRUE(ui.errors.empty()) << (ui.errors.empty() ? ""
                                                             : ui.errors[0].procedure + " " + ui.errors[0].description);
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Process Complete"});
    }
    // Task IDs that drive `id` (or that it drives), from the file's own links.
    std::set<long> reach(long id, bool backward) {
        const schedule::Project& p = *app.model();
        std::map<int, long> idOf;
        for (const auto& t : p.tasks) idOf[t.uid] = t.id;
        std::map<long, std::vector<long>> next;
        for (const auto& l : p.links) {
            if (!idOf.count(l.predecessorUid) || !idOf.count(l.successorUid)) continue;
            const long a = idOf[l.predecessorUid], b = idOf[l.successorUid];
            backward ? next[b].push_back(a) : next[a].push_back(b);
        }
        std::set<long> seen;
        std::vector<long> todo{id};
        while (!todo.empty()) {
            const long t = todo.back();
            todo.pop_back();
            for (long n : next[t])
                if (seen.insert(n).second) todo.push_back(n);
        }
        return seen;
    }
    std::vector<long> rowIds() {
        std::vector<long> ids;
        for (const auto& r : state.lstView) ids.push_back(std::stol(r.id));
        return ids;
    }
    std::string code(long id) {
        for (const auto& r : state.lstView)
            if (std::stol(r.id) == id) return r.code;
        return {};
    }
};

class EndToEnd : public ::testing::TestWithParam<Setup> {
protected:
    void SetUp() override {
        if (isSharedData(GetParam().path)) SKIP_WITHOUT_SHARED_DATA();
    }
};

TEST_P(EndToEnd, PlainTraceGivesEachTaskItsEarliestEvent) {
    for (bool backward : {true, false}) {
        TraceRunFixture f(GetParam());
        if (!backward) trace::optTraceForward_Click(f.ctx);
        f.trace();
        std::map<long, std::string> expected;
        for (long e : f.rowIds()) {
            expected[e] = f.code(e);
            for (long t : f.reach(e, backward)) expected.emplace(t, f.code(e));
        }
        for (host::HostTask* t : f.app.activeProject()->tasks()) {
            if (!t) continue;
            const auto it = expected.find(t->id());
            EXPECT_EQ(f.value(t->id(), "Text2"), it == expected.end() ? "" : it->second)
                << "task " << t->id() << (backward ? " backward" : " forward");
        }
    }
}

TEST_P(EndToEnd, AppendTraceCollectsEveryEventInListOrder) {
    TraceRunFixture f(GetParam());
    f.state.chkAppend = true;
    trace::chkAppend_Click(f.ctx);
    f.trace();
    std::map<long, std::string> expected;
    for (long e : f.rowIds()) {
        const std::string c = f.code(e);
        expected[e] = "," + c + ",";
        for (long t : f.reach(e, true)) {
            if (t == e) continue;
            auto& v = expected[t];
            v = v.empty() ? "," + c + "," : v + c + ",";
        }
    }
    for (host::HostTask* t : f.app.activeProject()->tasks()) {
        if (!t) continue;
        const auto it = expected.find(t->id());
        EXPECT_EQ(f.value(t->id(), "Text2"), it == expected.end() ? "" : it->second) << "task " << t->id();
    }
}

TEST_P(EndToEnd, TotalSlackTraceKeepsTheSmallestSlackPerTaskAndGivesEverythingBack) {
    TraceRunFixture f(GetParam());
    f.state.chkTotalSlackTrace = true;
    const auto tasks = f.app.activeProject()->tasks();
    std::map<long, std::tuple<int, std::string, std::string>> before;
    for (host::HostTask* t : tasks)
        if (t) before[t->id()] = {t->constraintType(), t->constraintDate(), t->deadline()};
    // The same schedule, marked the same way, saved and scheduled on its own.
    // One name per schedule and process: ctest runs the variants side by side.
    const std::string copy =
        ::testing::TempDir() + "/slack-copy-" + GetParam().name + "-" + std::to_string(::getpid()) + ".xml";
    f.app.saveFile(copy);

    f.trace();

    auto file = schedule::ProjectFile::load(copy);
    std::remove(copy.c_str());
    schedule::Project& p = file->project();
    const schedule::FieldId ending = f.field(GetParam().endingField), target = f.field("Date1");
    std::map<long, schedule::Task*> byId;
    for (auto& t : p.tasks)
        if (!t.isNull) byId[t.id] = &t;
    for (auto& [id, t] : byId) {
        if (t->summary || t->actualFinish) continue;
        const std::string* v = t->customValue(ending);
        if (v && v->find_first_not_of(' ') != std::string::npos)
            t->constraintType = schedule::ConstraintType::AsSoonAsPossible;
        t->deadline.reset();
    }
    schedule::Scheduler scheduler(p);
    std::map<long, std::pair<int, std::string>> best;  // days, code
    std::map<long, std::string> last;
    for (long e : f.rowIds()) {
        schedule::Task& ev = *byId.at(e);
        const auto keptType = ev.constraintType;
        const auto keptDate = ev.constraintDate;
        ev.constraintDate = schedule::parseIsoDateTime(*ev.customValue(target));
        ev.constraintType = schedule::ConstraintType::FinishNoLaterThan;
        scheduler.recalculate();
        std::set<long> reached = f.reach(e, true);
        reached.insert(e);
        for (long t : reached) {
            const int days = static_cast<int>(std::nearbyint(*byId.at(t)->totalSlack / 60.0 / p.hoursPerDay()));
            const auto it = best.find(t);
            if (it == best.end() || days < it->second.first) best[t] = {days, f.code(e)};
            last[t] = f.code(e);
        }
        ev.constraintType = keptType;
        ev.constraintDate = keptDate;
    }
    int negative = 0;
    for (host::HostTask* t : tasks) {
        if (!t) continue;
        const long id = t->id();
        const auto it = best.find(id);
        EXPECT_EQ(f.value(id, "Text4"), it == best.end() ? "" : std::to_string(it->second.first)) << "task " << id;
        EXPECT_EQ(f.value(id, "Text2"), it == best.end() ? "" : it->second.second) << "task " << id;
        EXPECT_EQ(f.value(id, "Text3"), last.count(id) ? last[id] : "") << "task " << id;
        if (it != best.end() && it->second.first < 0) ++negative;
        const std::tuple<int, std::string, std::string> now{t->constraintType(), t->constraintDate(), t->deadline()};
        EXPECT_EQ(now, before[id]) << "task " << id;
    }
    EXPECT_GT(negative, 0);  // some targets are missed: the sign is kept
}

INSTANTIATE_TEST_SUITE_P(Schedules, EndToEnd, ::testing::ValuesIn(setups()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
