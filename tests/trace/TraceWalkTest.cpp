#include "GraphHost.h"
#include "events/TotalSlack.h"
#include "tracerun/OptionTrace.h"

#include <gtest/gtest.h>

#include <map>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

enum class Dir { Forward, Backward };
enum class Mode { Plain, Append, Slack };

struct Row {
    long id;
    std::string code;
};

struct WalkCase {
    const char* name;
    int tasks;
    std::vector<std::pair<int, int>> links;
    Dir dir;
    Mode mode;
    std::vector<Row> rows;
    std::map<long, std::string> expected;  // trace field of each task; the rest stay empty
};

struct Fixture {
    explicit Fixture(int n, const std::vector<std::pair<int, int>>& links) : host(n, links) {
        state.TraceFieldName = "Text1";
        state.TraceFieldID = kText + 1;
        state.DurationFieldID = kNumber + 1;
        state.SecondaryFieldID = kText + 2;
        state.TargetDateFieldID = kDate + 1;
    }
    void walk(Dir dir, const std::vector<Row>& rows) {
        std::int16_t k = 0;
        for (const Row& r : rows) {
            ++k;
            if (dir == Dir::Forward)
                tracerun::TraceForward(ctx, r.id, r.code, k, static_cast<std::int16_t>(rows.size()));
            else tracerun::TraceBackward(ctx, r.id, r.code, k, static_cast<std::int16_t>(rows.size()));
            if (state.StopRun) break;
        }
    }
    GraphHost host;
    RecordingUi ui;
    command::MainState state;
    command::MainContext ctx{host, ui, state, {}};
};

const WalkCase kWalks[] = {
    {"ForwardChainPlain", 3, {{1, 2}, {2, 3}}, Dir::Forward, Mode::Plain, {{1, "A"}}, {{1, "A"}, {2, "A"}, {3, "A"}}},
    {"ForwardChainAppend",
     3,
     {{1, 2}, {2, 3}},
     Dir::Forward,
     Mode::Append,
     {{1, "A"}},
     {{1, ",A,"}, {2, ",A,"}, {3, ",A,"}}},
    {"ForwardNoSuccessors", 3, {{2, 3}}, Dir::Forward, Mode::Plain, {{1, "A"}}, {{1, "A"}}},
    {"ForwardCycleEnds",
     3,
     {{1, 2}, {2, 1}, {2, 3}},
     Dir::Forward,
     Mode::Plain,
     {{1, "A"}},
     {{1, "A"}, {2, "A"}, {3, "A"}}},
    {"ForwardCycleEndsAppend", 2, {{1, 2}, {2, 1}}, Dir::Forward, Mode::Append, {{1, "A"}}, {{1, ",A,"}, {2, ",A,"}}},
    // Both rows drive 9; the second row's walk stops where the first one has been,
    // but its own direct successors are still expanded once (task 11 behind 6).
    {"ForwardSharedPlain",
     12,
     {{1, 9}, {5, 9}, {9, 10}, {5, 6}, {6, 11}, {10, 12}},
     Dir::Forward,
     Mode::Plain,
     {{1, "A"}, {5, "B"}},
     {{1, "A"}, {9, "A"}, {10, "A"}, {12, "A"}, {5, "B"}, {6, "B"}, {11, "B"}}},
    {"ForwardSharedAppend",
     10,
     {{1, 9}, {5, 9}, {9, 10}},
     Dir::Forward,
     Mode::Append,
     {{1, "A"}, {5, "B"}},
     {{1, ",A,"}, {5, ",B,"}, {9, ",A,B,"}, {10, ",A,B,"}}},
    // A start task marked by an earlier row holds only its own code afterwards.
    {"ForwardStartOverwrittenAppend",
     3,
     {{1, 2}, {2, 3}},
     Dir::Forward,
     Mode::Append,
     {{1, "A"}, {2, "B"}},
     {{1, ",A,"}, {2, ",B,"}, {3, ",A,B,"}}},
    // A second row with the same code stops at tasks the first row marked: 3 is
    // searched and found, so neither 3 nor 4 gets the code twice.
    {"ForwardSameCodeTwiceAppend",
     6,
     {{1, 3}, {3, 4}, {5, 6}, {6, 3}},
     Dir::Forward,
     Mode::Append,
     {{1, "A"}, {5, "A"}},
     {{1, ",A,"}, {3, ",A,"}, {4, ",A,"}, {5, ",A,"}, {6, ",A,"}}},
    {"BackwardDiamondAppend",
     3,
     {{1, 3}, {2, 3}, {1, 2}},
     Dir::Backward,
     Mode::Append,
     {{3, "A"}},
     {{1, ",A,"}, {2, ",A,"}, {3, ",A,"}}},
    {"BackwardDiamondPlain",
     3,
     {{1, 3}, {2, 3}, {1, 2}},
     Dir::Backward,
     Mode::Plain,
     {{3, "A"}},
     {{1, "A"}, {2, "A"}, {3, "A"}}},
    {"BackwardNoPredecessorsAppend", 2, {{1, 2}}, Dir::Backward, Mode::Append, {{1, "A"}}, {{1, ",A,"}}},
    {"BackwardSharedDriverPlain",
     20,
     {{6, 7}, {7, 10}, {7, 20}, {5, 20}},
     Dir::Backward,
     Mode::Plain,
     {{10, "A"}, {20, "B"}},
     {{10, "A"}, {7, "A"}, {6, "A"}, {20, "B"}, {5, "B"}}},
    {"BackwardSharedDriverAppend",
     20,
     {{6, 7}, {7, 10}, {7, 20}},
     Dir::Backward,
     Mode::Append,
     {{10, "A"}, {20, "B"}},
     {{10, ",A,"}, {20, ",B,"}, {7, ",A,B,"}, {6, ",A,B,"}}},
    {"BackwardCycleEnds",
     3,
     {{1, 2}, {2, 1}, {1, 3}},
     Dir::Backward,
     Mode::Plain,
     {{3, "A"}},
     {{1, "A"}, {2, "A"}, {3, "A"}}},
};

class Walks : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walks, WriteTheCodesOfEveryReachedTask) {
    const WalkCase& w = GetParam();
    Fixture f(w.tasks, w.links);
    f.state.chkAppend = w.mode == Mode::Append;
    f.walk(w.dir, w.rows);
    for (long id = 1; id <= w.tasks; ++id) {
        const auto it = w.expected.find(id);
        EXPECT_EQ(f.host.text(id), it == w.expected.end() ? "" : it->second) << "task " << id;
    }
    EXPECT_FALSE(f.state.StopRun);
    EXPECT_TRUE(f.ui.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Trace, Walks, ::testing::ValuesIn(kWalks),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Walk, StatusTextAndOneEventPassPerTaskOfALevel) {
    Fixture f(4, {{1, 2}, {1, 3}, {2, 4}, {3, 4}});
    tracerun::TraceForward(f.ctx, 1, "A", 2, 5);
    // Level 1 holds 2 and 3, level 2 holds 4 once.
    EXPECT_EQ(f.ui.events, 3);
    EXPECT_EQ(f.host.status, "Trace forward item 2 of 5 (1:1)");
    tracerun::TraceBackward(f.ctx, 4, "B", 1, 1);
    EXPECT_EQ(f.host.status, "Trace backward item 1 of 1 (2:2)");
}

TEST(Walk, AppendOverflowStopsWithoutWritingTheTask) {
    Fixture f(3, {{1, 2}, {2, 3}});
    f.state.chkAppend = true;
    const std::string full = "," + std::string(250, 'x') + ",";  // 252 characters
    f.host.task(3).fields[kText + 1] = full;
    tracerun::TraceForward(f.ctx, 1, "ABCD", 1, 1);
    EXPECT_TRUE(f.state.StopRun);
    EXPECT_EQ(f.host.text(3), full);
    EXPECT_EQ(f.host.text(2), ",ABCD,");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0],
              "Trace field Text1 has exceeded its 255 character limit. Try tracing less items or assigning shorter "
              "trace codes");
    EXPECT_TRUE(f.ui.wraps[0]);
}

TEST(Walk, TheLimitCountsCharactersNotBytes) {
    Fixture f(3, {{1, 2}, {2, 3}});
    f.state.chkAppend = true;
    std::string accents;
    for (int i = 0; i < 248; ++i) accents += "\xC3\xA9";  // 248 characters, 496 bytes
    const std::string held = "," + accents + ",";         // 250 characters
    f.host.task(3).fields[kText + 1] = held;
    tracerun::TraceForward(f.ctx, 1, "ABCD", 1, 1);  // 255 characters afterwards
    EXPECT_FALSE(f.state.StopRun);
    EXPECT_EQ(f.host.text(3), held + "ABCD,");
}

TEST(Walk, FirstLevelIsWrittenWithoutTheLengthTest) {
    Fixture f(2, {{1, 2}});
    f.state.chkAppend = true;
    f.host.task(2).fields[kText + 1] = "," + std::string(253, 'x') + ",";
    tracerun::TraceForward(f.ctx, 1, "AB", 1, 1);
    EXPECT_EQ(f.host.text(2).size(), 258u);
    EXPECT_FALSE(f.state.StopRun);
}

TEST(Walk, ErrorsAreReportedUnderTheWalkAndStopTheRun) {
    Fixture f(3, {});
    f.host.project.rows[2].reset();  // a blank row
    tracerun::TraceBackward(f.ctx, 2, "A", 1, 1);
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].procedure, "TraceBackward");
    EXPECT_EQ(f.ui.errors[0].module, "frmMain");
    EXPECT_EQ(f.ui.errors[0].description, "424-Object required");
    EXPECT_TRUE(f.state.StopRun);
}

TEST(Walk, ALevelHoldsAtMostSixtyThousandNewTasks) {
    const int n = 60003;  // 60001 successors of task 2
    std::vector<std::pair<int, int>> links{{1, 2}};
    for (int t = 3; t <= n; ++t) links.push_back({2, t});
    Fixture f(n, links);
    tracerun::TraceForward(f.ctx, 1, "A", 1, 1);
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].description, "9-Subscript out of range");
    EXPECT_TRUE(f.state.StopRun);
}

// Slack mode: the fake recalculation gives each task the slack (in working
// minutes) it has against the event that is pinned, constraint type 7.
struct SlackFixture : Fixture {
    SlackFixture(int n, const std::vector<std::pair<int, int>>& links,
                 std::map<long, std::map<long, long>> slackByEvent)
        : Fixture(n, links) {
        state.chkTotalSlackTrace = true;
        host.onRecalculate = [n, slackByEvent](GraphHost& h) {
            for (const auto& [event, slacks] : slackByEvent)
                if (h.task(event).constraintType_ == 7)
                    for (int id = 1; id <= n; ++id) {
                        auto it = slacks.find(id);
                        h.task(id).slack_ = it == slacks.end() ? 0 : it->second;
                    }
        };
    }
    void run(const std::vector<Row>& rows) {
        std::int16_t k = 0;
        for (const Row& r : rows) {
            ++k;
            events::Constraint before;
            bool pinned = false;
            events::pinEvent(ctx, r.id, before, pinned);
            tracerun::TraceBackward(ctx, r.id, r.code, k, static_cast<std::int16_t>(rows.size()));
            events::unpinEvent(ctx, r.id, before);
        }
    }
    std::string result(long id) { return host.task(id).getField(kNumber + 1); }
};

constexpr long kDay = 8 * 60;

TEST(SlackWalk, SmallestSlackAndItsEventWhateverTheOrder) {
    // Task 7 drives both events: 5 days against A (10), 3 days against B (20).
    for (bool aFirst : {true, false}) {
        SlackFixture f(20, {{6, 7}, {7, 10}, {7, 20}},
                       {{10, {{7, 5 * kDay}, {6, 6 * kDay}, {10, 0}}}, {20, {{7, 3 * kDay}, {6, 4 * kDay}}}});
        f.run(aFirst ? std::vector<Row>{{10, "A"}, {20, "B"}} : std::vector<Row>{{20, "B"}, {10, "A"}});
        EXPECT_EQ(f.result(7), "3");
        EXPECT_EQ(f.host.text(7), "B");
        EXPECT_EQ(f.result(6), "4");
        EXPECT_EQ(f.host.text(6), "B");
        EXPECT_EQ(f.result(10), "0");
        EXPECT_EQ(f.host.text(10), "A");
        // The secondary field holds the last event that reached the task.
        EXPECT_EQ(f.host.text(7, 2), aFirst ? "B" : "A");
        EXPECT_EQ(f.host.task(10).constraintType_, 0);
        EXPECT_EQ(f.host.task(10).constraintDate_, "NA");
    }
}

TEST(SlackWalk, TieKeepsTheEventTracedFirst) {
    SlackFixture f(20, {{7, 10}, {7, 20}}, {{10, {{7, 3 * kDay}}}, {20, {{7, 3 * kDay}}}});
    f.run({{10, "A"}, {20, "B"}});
    EXPECT_EQ(f.result(7), "3");
    EXPECT_EQ(f.host.text(7), "A");
}

TEST(SlackWalk, EveryDrivingTaskIsHandedOverOncePerEvent) {
    SlackFixture f(20, {{6, 7}, {7, 10}, {7, 20}, {6, 20}}, {});
    f.run({{10, "A"}, {20, "B"}});
    // Earlier rows leave no mark that stops a later one: 6 and 7 are B's too.
    EXPECT_EQ(f.host.text(6, 2), "B");
    EXPECT_EQ(f.host.text(7, 2), "B");
    EXPECT_EQ(f.host.text(10, 2), "A");
}

TEST(SlackDays, RoundHalvesToEvenInWholeDays) {
    const struct {
        long minutes;
        double hours;
        int days;
    } cases[] = {{5 * kDay, 8, 5}, {-4 * 60, 8, 0}, {-12 * 60, 8, -2}, {20 * 60, 8, 2},
                 {28 * 60, 8, 4},  {450, 7.5, 1},   {0, 8, 0}};
    for (const auto& c : cases) EXPECT_EQ(events::slackDays(c.minutes, c.hours), c.days) << c.minutes;
}

TEST(SlackWalk, OutOfRangeSlackIsReportedAndStopsTheRunAfterTheRow) {
    SlackFixture f(3, {{1, 3}, {2, 3}}, {{3, {{1, 40000 * kDay}, {2, 2 * kDay}}}});
    f.run({{3, "A"}});
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].procedure, "AddTotalSlack");
    EXPECT_EQ(f.ui.errors[0].description, "6-Overflow");
    EXPECT_TRUE(f.state.StopRun);
    EXPECT_EQ(f.result(2), "2");  // the walk of the row goes on
}

TEST(SlackWalk, NonNumericResultValueIsAnError) {
    SlackFixture f(1, {}, {});
    f.host.task(1).fields[kNumber + 1] = "soon";
    long id = 1;
    events::addTotalSlack(f.ctx, id, "A");
    ASSERT_EQ(f.ui.errors.size(), 1u);
    EXPECT_EQ(f.ui.errors[0].description, "13-Type mismatch");
    EXPECT_TRUE(f.state.StopRun);
}

}  // namespace
