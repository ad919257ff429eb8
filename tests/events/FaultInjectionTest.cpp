// Every host call of a command fails once, one run per call: afterwards the
// host is in the mode it was in, the window is enabled with its pointer back,
// no constraint or deadline is lost, the trace list is whole and exactly one
// error was reported.

#include "EventsFixture.h"
#include "between/TraceBetween.h"
#include "command/TraceField.h"
#include "events/MilestoneRelease.h"
#include "events/Retrieval.h"
#include "host/FaultyHost.h"
#include "redundant/RedundantLinkReport.h"
#include "tracerun/TraceRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

using namespace nodrava;
using namespace nodrava::testing;

namespace {

using Kept = std::tuple<int, std::string, std::string>;  // constraint type, date, deadline

std::map<long, Kept> constraintsOf(host::HostApplication& app) {
    std::map<long, Kept> all;
    for (host::HostTask* t : app.activeProject()->tasks())
        if (t) all[t->id()] = {t->constraintType(), t->constraintDate(), t->deadline()};
    return all;
}

std::vector<std::string> rowsOf(const command::MainState& s) {
    std::vector<std::string> out;
    for (const auto& r : s.lstView) out.push_back(r.id + "|" + r.code + "|" + r.finish);
    return out;
}

// One command under test: how the window is set up before it, the command, and
// whether it is expected to leave the constraints released (release alone).
struct Command {
    const char* name;
    std::function<void(EventsFixture&)> setup;
    std::function<void(command::MainContext&)> run;
    bool releases = false;
};

void prepareWindow(EventsFixture& f) {
    f.state.EndingFieldName = "Text1";
    f.state.TraceFieldName = "Text2";
    f.state.DurationFieldName = "Text4";
    f.state.TargetDateFieldName = "Date1";
    f.state.SecondaryFieldName = "Text3";
    f.app.filterApply("All Tasks");
}

void withList(EventsFixture& f) {
    prepareWindow(f);
    events::btnRetrieve_Click(f.ctx);
    ASSERT_FALSE(f.state.lstView.empty());
    ASSERT_TRUE(f.ui.errors.empty());
}

// The redundant link report, full, with its workbook in a scratch folder.
std::function<void(command::MainContext&)> redundantReport(bool remove) {
    return [remove](command::MainContext& c) {
        c.state.RemoveLinksChecked = remove;
        redundant::RedundantLinkRun run;
        run.verifyTraceField = command::Verify_Trace_Field;
        run.workbook.path = (std::filesystem::temp_directory_path() / "fault-injection-links.xls").string();
        bool limited = false;
        redundant::RedundantLinkReport(c, limited, run);
    };
}

std::vector<Command> commands() {
    return {
        // As the window runs it: the field lookup before the command is trapped there.
        {"retrieval", prepareWindow,
         [](command::MainContext& c) {
             command::ErrorPlace where;
             try {
                 events::btnRetrieve_Click(c);
             } catch (...) {
                 command::reportCurrentError(c, where, "btnRetrieve_Click");
             }
         }},
        {"trace back", withList, tracerun::btnTraceOneWay_Click},
        {"trace forward",
         [](EventsFixture& f) {
             withList(f);
             trace::optTraceForward_Click(f.ctx);
         },
         tracerun::btnTraceOneWay_Click},
        {"trace with Append",
         [](EventsFixture& f) {
             withList(f);
             f.state.chkAppend = true;
         },
         tracerun::btnTraceOneWay_Click},
        {"total slack trace",
         [](EventsFixture& f) {
             withList(f);
             f.state.chkTotalSlackTrace = true;
         },
         tracerun::btnTraceOneWay_Click},
        {"trace between",
         [](EventsFixture& f) {
             withList(f);
             f.state.startID = "2";
             f.state.endID = f.state.lstView.back().id;
         },
         between::btnTraceBetween_Click},
        {"redundant links", prepareWindow, redundantReport(false)},
        {"redundant links with removal", prepareWindow, redundantReport(true)},
        {"release", prepareWindow, events::Release_Milestone, true},
        {"restore",
         [](EventsFixture& f) {
             prepareWindow(f);
             events::Release_Milestone(f.ctx);
         },
         events::Restore_Milestones},
    };
}

}  // namespace

class FaultInjection : public ::testing::TestWithParam<size_t> {};

TEST_P(FaultInjection, EveryHostCallFailsOnce) {
    {
        const Command cmd = commands()[GetParam()];
        SCOPED_TRACE(cmd.name);
        EventsFixture file(exampleSchedule());
        const std::map<long, Kept> originals = constraintsOf(file.app);  // as the file has them
        long faults = 0;
        for (long k = 1;; ++k) {
            EventsFixture f(exampleSchedule());
            cmd.setup(f);
            if (::testing::Test::HasFatalFailure()) return;
            f.ui.errors.clear();
            f.ui.messages.clear();
            const auto constraintsBefore = constraintsOf(f.app);
            const auto rowsBefore = rowsOf(f.state);
            const int calculationBefore = f.app.calculation();
            const bool screenBefore = f.app.screenUpdating();

            FaultPlan plan;
            plan.failAt = k;
            FaultyApplication faulty(f.app, plan);
            bool busy = false;
            command::MainContext c{faulty, f.ui, f.state, [&](bool b) { busy = b; }};
            cmd.run(c);
            if (!plan.fired) {
                EXPECT_TRUE(f.ui.errors.empty()) << "a run without a fault reports nothing";
                break;
            }
            ++faults;
            SCOPED_TRACE("fault at call " + std::to_string(k) + " (" + plan.where + ")");
            EXPECT_EQ(f.app.calculation(), calculationBefore);
            EXPECT_EQ(f.app.screenUpdating(), screenBefore);
            EXPECT_FALSE(busy) << "window enabled, pointer back";
            // Probes turn every error into their answer (then the command says
            // what that answer means, or goes on), and expanding the outline is
            // a courtesy: a fault there is no error to report. Anything else is
            // reported exactly once.
            static const std::set<std::string> quiet = {"selectAll", "selectSheet", "activeSelectionTasks",
                                                        "outlineShowAllTasks", "editModeProbe"};
            const bool answered = f.ui.errors.empty() && (quiet.count(plan.where) || !f.ui.messages.empty());
            std::string reports;
            for (const auto& e : f.ui.errors) reports += e.procedure + " line " + e.line + ": " + e.description + "; ";
            SCOPED_TRACE("reported: " + reports);
            EXPECT_EQ(f.ui.errors.size(), answered ? 0u : 1u);
            if (cmd.releases) {
                // What the release took away must come back with a restore.
                events::Restore_Milestones(f.ctx);
                EXPECT_EQ(constraintsOf(f.app), originals);
            } else if (std::string(cmd.name) == "restore") {
                // A restore cut short can be run again and puts everything back.
                events::Restore_Milestones(f.ctx);
                EXPECT_EQ(constraintsOf(f.app), originals);
            } else {
                EXPECT_EQ(constraintsOf(f.app), constraintsBefore);
            }
            if (std::string(cmd.name) != "retrieval") {
                EXPECT_EQ(rowsOf(f.state), rowsBefore) << "the trace list";
            }
            if (::testing::Test::HasFailure()) return;  // the first fault that breaks a rule is enough to see
            ASSERT_LT(k, 200000) << "the command never finished";
        }
        EXPECT_GT(faults, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EachCommand, FaultInjection, ::testing::Range<size_t>(0, commands().size()),
                         [](const ::testing::TestParamInfo<size_t>& p) {
                             std::string name = commands()[p.param].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });
