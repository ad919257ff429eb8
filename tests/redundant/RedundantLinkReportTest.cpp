#include "redundant/RedundantLinkReport.h"

#include "LinkNetwork.h"
#include "RecordingUi.h"
#include "command/TraceField.h"
#include "host/BuiltinHost.h"
#include "schedule/DateText.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <utility>

using namespace nodrava;
using nodrava::testing::linkNetwork;
using nodrava::testing::NetLink;
using nodrava::testing::NetTask;

namespace {

namespace fs = std::filesystem;
using Pair = std::pair<long, long>;

class Report : public ::testing::Test {
protected:
    void SetUp() override {
        schedule::setDatePattern("%m/%d/%Y");
        dir = fs::temp_directory_path() / ("redundant-report-" + std::to_string(getpid()));
        fs::create_directories(dir);
        state.TraceFieldName = "Text1";
        state.RLRPredThresh = 5;
        state.RLRCountThresh = 100;
        run.verifyTraceField = command::Verify_Trace_Field;
        run.workbook.path = (dir / "report.xls").string();
        run.workbook.open = [this](const std::string& file) { opened.push_back(file); };
        app.addListener([this](host::HostChange change) {
            if (change == host::HostChange::StatusBar) statuses.push_back(app.statusBar());
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    void open(std::unique_ptr<schedule::ProjectFile> file) {
        app.openProject(std::move(file));
        app.calculateAll();
    }
    void report(bool limited) { redundant::RedundantLinkReport(c, limited, run); }
    std::vector<Pair> rows() const {
        std::vector<Pair> out;
        for (const auto& r : state.RedundantLinkTable) out.emplace_back(r.fromId, r.toId);
        return out;
    }
    bool hasStatus(const std::string& text) const {
        return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
    }
    bool statusContains(const std::string& part) const {
        return std::any_of(statuses.begin(), statuses.end(),
                           [&](const std::string& s) { return s.find(part) != std::string::npos; });
    }

    fs::path dir;
    host::BuiltinApplication app;
    nodrava::testing::RecordingUi ui;
    command::MainState state;
    command::MainContext c{app, ui, state, {}};
    redundant::RedundantLinkRun run;
    std::vector<std::string> opened, statuses;
};

using Messages = std::vector<std::string>;
const Messages kFound{"Process Complete"};
const Messages kNone{"No redundant links indetified", "Process Complete"};

}  // namespace

TEST_F(Report, FindsTheLinksAnotherPathImplies) {
    struct Case {
        const char* name;
        int tasks;
        std::vector<NetLink> links;
        bool limited;
        std::int16_t predThresh, countThresh;
        std::vector<Pair> rows;
    };
    // 1->2->3 with 1->3, and one more copy of it on 4, 5, 6.
    const std::vector<NetLink> two{{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}};
    // Task 6 with four predecessors: 1 reaches 2 (the first pair), 3 reaches 4 (the last).
    const std::vector<NetLink> four{{1, 2}, {3, 4}, {1, 6}, {2, 6}, {3, 6}, {4, 6}};
    // Five redundant links, one per chain 1->2->3 / 1->3 shifted by three.
    std::vector<NetLink> five;
    for (int k = 0; k < 5; ++k) {
        const int b = 3 * k;
        five.insert(five.end(), {{b + 1, b + 2}, {b + 2, b + 3}, {b + 1, b + 3}});
    }
    const std::vector<Pair> allFive{{1, 3}, {4, 6}, {7, 9}, {10, 12}, {13, 15}};
    const Case cases[] = {
        {"X->Y->Z with X->Z", 3, {{1, 2}, {2, 3}, {1, 3}}, false, 5, 100, {{1, 3}}},
        {"the chain alone", 3, {{1, 2}, {2, 3}}, false, 5, 100, {}},
        {"one predecessor each", 4, {{1, 2}, {2, 3}, {3, 4}}, false, 5, 100, {}},
        {"two predecessors, neither reaching the other", 3, {{1, 3}, {2, 3}}, false, 5, 100, {}},
        {"the later predecessor reaches the earlier", 3, {{2, 3}, {1, 3}, {1, 2}}, false, 5, 100, {{1, 3}}},
        {"a long way round", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 5}}, false, 5, 100, {{1, 5}}},
        {"limited: only the first two predecessors", 6, four, true, 2, 100, {{1, 6}}},
        {"full: all four", 6, four, false, 2, 100, {{1, 6}, {3, 6}}},
        {"limited with no predecessors to pair", 3, {{1, 2}, {2, 3}, {1, 3}}, true, 0, 100, {}},
        {"limited stops at the count", 15, five, true, 5, 3, {{1, 3}, {4, 6}, {7, 9}}},
        {"limited with a count of 0 never stops", 15, five, true, 5, 0, allFive},
        {"limited with a negative count never stops", 15, five, true, 5, -1, allFive},
        {"full ignores the count", 15, five, false, 5, 3, allFive},
        {"full ignores both", 6, two, false, 0, 1, {{1, 3}, {4, 6}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        open(linkNetwork(k.tasks, k.links));
        state.RLRPredThresh = k.predThresh;
        state.RLRCountThresh = k.countThresh;
        ui.messages.clear();
        opened.clear();
        fs::remove(run.workbook.path);
        report(k.limited);
        EXPECT_TRUE(ui.errors.empty());
        EXPECT_EQ(rows(), k.rows);
        EXPECT_EQ(state.RedundantLinkCount, static_cast<std::int32_t>(k.rows.size()));
        EXPECT_EQ(ui.messages, k.rows.empty() ? kNone : kFound);
        EXPECT_EQ(fs::exists(run.workbook.path), !k.rows.empty());
        EXPECT_EQ(opened.size(), k.rows.empty() ? 0u : 1u);
        EXPECT_EQ(app.statusBar(), "");
        EXPECT_EQ(app.calculation(), -1);  // end_prepare ran
    }
}

TEST_F(Report, RecordsBothEndsOfEachLink) {
    open(linkNetwork(3, {{1, 2}, {2, 3}, {1, 3}}));
    report(false);
    ASSERT_EQ(state.RedundantLinkTable.size(), 1u);
    const command::RedundantLink& r = state.RedundantLinkTable[0];
    EXPECT_EQ(r.fromId, 1);
    EXPECT_EQ(r.fromUid, 1);
    EXPECT_EQ(r.fromName, "Task 1");
    EXPECT_EQ(r.toId, 3);
    EXPECT_EQ(r.toUid, 3);
    EXPECT_EQ(r.toName, "Task 3");
    EXPECT_FALSE(r.removed.has_value());  // Remove Links off
}

TEST_F(Report, StatusTextCountsEveryRowAndShowsThePairs) {
    // Row 2 blank; row 5 has four predecessors, 1 reaching 3.
    auto file = linkNetwork(5, {{1, 3}, {1, 5}, {3, 5}, {4, 5}, {2, 5}});
    file->project().tasks[2].isNull = true;
    file->project().links.erase(file->project().links.end() - 1);  // the blank row has no link
    file->project().reindex();
    open(std::move(file));
    state.RLRPredThresh = 2;
    report(true);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_TRUE(hasStatus("Evaluating 2 of 5"));  // the blank row counts
    EXPECT_TRUE(hasStatus("Evaluating 5 of 5 (1:2,1:2)"));
    EXPECT_TRUE(hasStatus("Evaluating 5 of 5 (1:2,2:2)"));
    EXPECT_TRUE(hasStatus("Evaluating 5 of 5 (2:2,2:2)"));
    EXPECT_FALSE(statusContains(":3"));  // the reduced count, and never a third predecessor
    EXPECT_FALSE(statusContains("Evaluating 2 of 5 ("));
    EXPECT_EQ(rows(), (std::vector<Pair>{{1, 5}}));
}

TEST_F(Report, SkipsAStartedTask) {
    auto file = linkNetwork(3, {{1, 2}, {2, 3}, {1, 3}});
    file->project().tasks[3].actualStart = schedule::makeDateTime(2024, 3, 4, 8);
    open(std::move(file));
    report(false);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(statusContains("Evaluating 3 of 3 ("));
    EXPECT_EQ(ui.messages, kNone);
}

TEST_F(Report, RemovesOnlyALinkWhoseRemovalMovesNoDate) {
    // 1->3 is implied by 1->2->3 and moves nothing; 4->6 is implied by 4->5->6
    // but its lag of five days is what drives 6.
    open(linkNetwork(6, {{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6, schedule::LinkType::FS, 5 * 480}}));
    state.RemoveLinksChecked = true;
    report(false);
    EXPECT_TRUE(ui.errors.empty());
    ASSERT_EQ(rows(), (std::vector<Pair>{{1, 3}, {4, 6}}));
    EXPECT_EQ(state.RedundantLinkTable[0].removed, std::optional<bool>(true));
    EXPECT_EQ(state.RedundantLinkTable[1].removed, std::optional<bool>(false));
    host::HostProject& p = *app.activeProject();
    EXPECT_EQ(p.taskById(3)->predecessors(), "2");
    EXPECT_EQ(p.taskById(6)->predecessors(), "5,4FS+5 days");
    EXPECT_EQ(ui.messages, kFound);
}

TEST_F(Report, AFailedFieldCheckDoesNothing) {
    open(linkNetwork(3, {{1, 2}, {2, 3}, {1, 3}}));
    report(false);
    ASSERT_EQ(state.RedundantLinkCount, 1);
    fs::remove(run.workbook.path);
    ui.messages.clear();
    statuses.clear();
    state.TraceFieldName = "Number1";
    app.setCalculation(-1);
    report(false);
    EXPECT_EQ(ui.messages, Messages{"Please identify the empty MSProject text field to store the trace code."});
    EXPECT_EQ(state.RedundantLinkCount, 1);  // the last run's table stays
    EXPECT_EQ(state.RedundantLinkTable.size(), 1u);
    EXPECT_FALSE(fs::exists(run.workbook.path));
    EXPECT_TRUE(statuses.empty());
}

TEST_F(Report, AnErrorIsReportedAndTheHostPutBack) {
    open(linkNetwork(3, {{1, 2}, {2, 3}, {1, 3}}));
    // The schedule goes away under the run: the first task count fails.
    run.verifyTraceField = [this](command::MainContext&) {
        app.closeProject();
        return true;
    };
    report(false);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].procedure, "RedundantLinkReport");
    EXPECT_EQ(ui.errors[0].module, "frmMain");
    EXPECT_EQ(ui.errors[0].description.rfind("424-", 0), 0u) << ui.errors[0].description;
    EXPECT_TRUE(ui.messages.empty());  // no "Process Complete"
    EXPECT_EQ(app.calculation(), -1);
    EXPECT_FALSE(fs::exists(run.workbook.path));
}

// The redundant links of a generated network against a reduction computed
// here: with finish-to-start links without lag, a link A->T is redundant
// exactly when it is not in the network's transitive reduction.
TEST_F(Report, AFullRunFindsWhatTheTransitiveReductionLeavesOut) {
    const int n = 300;
    std::mt19937 random(7);
    std::set<Pair> edges;
    while (edges.size() < 900) {
        int a = std::uniform_int_distribution<int>(1, n - 1)(random);
        int b = std::min(n, a + std::uniform_int_distribution<int>(1, 25)(random));
        edges.insert({a, b});
    }
    // The same network in shuffled file order, so the host's predecessor order is arbitrary.
    std::vector<NetLink> links;
    for (auto [a, b] : edges) links.push_back({static_cast<int>(a), static_cast<int>(b)});
    std::shuffle(links.begin(), links.end(), random);

    // Reachability by rows: IDs ascend along every link, so one backward sweep does.
    std::vector<std::vector<bool>> reach(n + 1, std::vector<bool>(n + 1, false));
    std::vector<std::vector<int>> succ(n + 1), pred(n + 1);
    for (auto [a, b] : edges) {
        succ[a].push_back(static_cast<int>(b));
        pred[b].push_back(static_cast<int>(a));
    }
    for (int v = n; v >= 1; --v)
        for (int s : succ[v]) {
            reach[v][s] = true;
            for (int w = 1; w <= n; ++w)
                if (reach[s][w]) reach[v][w] = true;
        }
    std::set<Pair> expected;
    for (auto [a, t] : edges)
        for (int b : pred[t])
            if (b != a && reach[a][b]) {
                expected.insert({a, t});
                break;
            }
    ASSERT_FALSE(expected.empty());

    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "with removal" : "without removal");
        open(linkNetwork(n, links));
        state.RemoveLinksChecked = remove;
        report(false);
        EXPECT_TRUE(ui.errors.empty());
        const std::vector<Pair> found = rows();
        EXPECT_EQ(std::set<Pair>(found.begin(), found.end()), expected);
        EXPECT_EQ(found.size(), expected.size());  // at most one row per link
        if (!remove) continue;
        // None of them drives its successor: every removal is kept, and what
        // is left is exactly the reduction.
        for (const auto& r : state.RedundantLinkTable) EXPECT_EQ(r.removed, std::optional<bool>(true));
        std::set<Pair> left;
        for (host::HostTask* t : app.activeProject()->tasks())
            for (host::HostTask* p : t->predecessorTasks()) left.insert({p->id(), t->id()});
        std::set<Pair> reduction;
        std::set_difference(edges.begin(), edges.end(), expected.begin(), expected.end(),
                            std::inserter(reduction, reduction.end()));
        EXPECT_EQ(left, reduction);
    }
}
