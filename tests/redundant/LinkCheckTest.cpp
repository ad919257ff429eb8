#include "redundant/LinkCheck.h"

#include "GraphHost.h"
#include "LinkNetwork.h"
#include "RecordingUi.h"
#include "host/BuiltinHost.h"
#include "schedule/DateText.h"

#include "SharedData.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace nodrava;
using host::HostTask;
using nodrava::testing::linkNetwork;
using nodrava::testing::NetLink;
using nodrava::testing::NetTask;
using redundant::CheckCR;
using redundant::RemoveLink;
using schedule::LinkType;

namespace {

class LinkCheck : public ::testing::Test {
protected:
    void SetUp() override { schedule::setDatePattern("%m/%d/%Y"); }
    void open(std::unique_ptr<schedule::ProjectFile> file) {
        app.openProject(std::move(file));
        app.calculateAll();
        app.setCalculation(0);  // as inside a command
    }
    HostTask& task(long id) { return *app.activeProject()->taskById(id); }
    // Every link as "from>to type lag" in the order the host lists them.
    std::string links() {
        std::string out;
        for (HostTask* t : app.activeProject()->tasks()) {
            if (!t) continue;
            out += std::to_string(t->id()) + ":" + t->predecessors() + ";";
        }
        return out;
    }
    std::string dates() {
        std::string out;
        for (HostTask* t : app.activeProject()->tasks())
            if (t)
                out += schedule::formatGeneralDate(t->start()) + "-" + schedule::formatGeneralDate(t->finish()) + ";";
        return out;
    }
    host::DependencyPtr dependency(long from, long to) {
        for (auto& d : task(from).dependencies())
            if (d->From().id() == from && d->To().id() == to) return d;
        return nullptr;
    }

    host::BuiltinApplication app;
    nodrava::testing::RecordingUi ui;
    command::MainState state;
    command::MainContext c{app, ui, state, {}};
};

struct ReachCase {
    const char* name;
    std::vector<NetTask> tasks;
    std::vector<NetLink> links;
    long from, to;
    bool reaches;
};

std::vector<NetTask> flat(int n) { return std::vector<NetTask>(static_cast<size_t>(n)); }

}  // namespace

TEST_F(LinkCheck, CheckCRAnswersWhetherTheFirstTaskReachesTheSecond) {
    // 1 summary over 2 and 3; 4 and 5 loose.
    const std::vector<NetTask> outline{{1, true}, {2}, {2}, {1}, {1}};
    const ReachCase cases[] = {
        {"chain", flat(3), {{1, 2}, {2, 3}}, 1, 3, true},
        {"chain backwards", flat(3), {{1, 2}, {2, 3}}, 3, 1, false},
        {"direct successor", flat(2), {{1, 2}}, 1, 2, true},
        {"direct predecessor, no trial", flat(2), {{1, 2}}, 2, 1, false},
        {"parallel chains", flat(4), {{1, 2}, {3, 4}}, 1, 4, false},
        {"side branch", flat(4), {{1, 2}, {2, 3}, {2, 4}}, 3, 4, false},
        {"every link type", flat(4), {{1, 2, LinkType::SS}, {2, 3, LinkType::FF}, {3, 4, LinkType::SF}}, 1, 4, true},
        // B = 1 is no whole item of "12": the trial must still be made.
        {"ID inside another predecessor's ID", flat(12), {{12, 2}, {2, 1}}, 2, 1, true},
        {"ID inside one with type and lag", flat(21), {{21, 2, LinkType::SS, 480}, {2, 1}}, 2, 1, true},
        {"ID inside another, no path", flat(13), {{13, 2}}, 2, 3, false},
        {"subtask through its summary's successor", outline, {{1, 4}}, 2, 4, true},
        {"predecessor of a summary to its subtask", outline, {{5, 1}}, 5, 3, true},
        {"summary's successor does not reach back", outline, {{1, 4}}, 4, 2, false},
    };
    for (const ReachCase& k : cases) {
        SCOPED_TRACE(k.name);
        open(linkNetwork(k.tasks, k.links));
        const std::string linksBefore = links(), datesBefore = dates();
        EXPECT_EQ(CheckCR(c, task(k.from), task(k.to)), k.reaches);
        EXPECT_EQ(links(), linksBefore);  // no trial left, predecessor order kept
        EXPECT_EQ(dates(), datesBefore);
        EXPECT_TRUE(ui.errors.empty());
    }
}

TEST_F(LinkCheck, CheckCRLeavesNoTraceInTheSavedFile) {
    const std::string source = NODRAVA_SHARED_DIR "/data/mspdi/links-4types-lags-msp2019.xml";
    SKIP_WITHOUT_SHARED_DATA();
    const auto path = std::filesystem::temp_directory_path() / ("linkcheck-" + std::to_string(getpid()) + ".xml");
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    app.openFile(path.string());
    app.calculateAll();
    app.setCalculation(-1);  // even in automatic calculation
    auto saved = [&] {
        app.saveFile(path.string());
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    saved();  // a first save names the project after its file
    const std::string before = saved(), linksBefore = links();
    int reached = 0, notReached = 0;
    for (HostTask* a : app.activeProject()->tasks())
        for (HostTask* b : app.activeProject()->tasks())
            if (a && b && a != b) (CheckCR(c, *a, *b) ? reached : notReached)++;
    EXPECT_GT(reached, 0);
    EXPECT_GT(notReached, 0);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(links(), linksBefore);
    EXPECT_EQ(saved(), before);
    std::filesystem::remove(path);
}

TEST_F(LinkCheck, RemoveLinkKeepsARemovalThatMovesNothing) {
    open(linkNetwork(3, {{1, 2}, {2, 3}, {1, 3}}));
    app.setStatusBar("Pair");
    EXPECT_TRUE(RemoveLink(c, task(1), task(3)));
    EXPECT_EQ(dependency(1, 3), nullptr);
    EXPECT_EQ(task(3).predecessors(), "2");
    EXPECT_EQ(app.statusBar(), "Pair - Delete Successful");
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(LinkCheck, RemoveLinkPutsBackALinkThatDrives) {
    struct Case {
        LinkType type;
        long lag;
    };
    for (const Case k : {Case{LinkType::FS, 0}, Case{LinkType::FS, 480}, Case{LinkType::FS, 720},
                         Case{LinkType::SS, 720}, Case{LinkType::FF, 480}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(k.type)) + " lag " + std::to_string(k.lag));
        // 2 follows the half-day 3 as well, so the put-back link lands behind another predecessor.
        open(linkNetwork({{1, false, 480}, {1, false, 480}, {1, false, 240}}, {{3, 2}, {1, 2, k.type, k.lag}}));
        const std::string datesBefore = dates(), listBefore = task(2).predecessors();
        app.setStatusBar("Pair");
        EXPECT_FALSE(RemoveLink(c, task(1), task(2)));
        auto d = dependency(1, 2);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Type(), static_cast<int>(k.type));
        EXPECT_EQ(d->Lag(), k.lag);
        EXPECT_EQ(dates(), datesBefore);
        EXPECT_EQ(task(2).predecessors(), listBefore);
        EXPECT_EQ(app.statusBar(), "Pair - Delete Unsuccessful");
        EXPECT_TRUE(ui.errors.empty());
    }
}

TEST_F(LinkCheck, RemoveLinkIgnoresTheTimeOfDay) {
    // 2 (half a day) starts at 10:00 behind 1; without the link at 8:00 the same day.
    open(linkNetwork({{1, false, 480}, {1, false, 240}}, {{1, 2, LinkType::SS, 120}}));
    const schedule::DateTime start = task(2).start();
    EXPECT_TRUE(RemoveLink(c, task(1), task(2)));
    EXPECT_NE(task(2).start(), start);
    EXPECT_EQ(dependency(1, 2), nullptr);
}

TEST_F(LinkCheck, RemoveLinkReportsALinkItCannotFind) {
    open(linkNetwork(2, {{1, 2}}));
    const std::string before = links();
    EXPECT_FALSE(RemoveLink(c, task(2), task(1)));
    EXPECT_EQ(links(), before);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].line, "NA");
    EXPECT_EQ(ui.errors[0].description,
              "Unexpected process error. Unable to locate dependency (2:1). Close this project file without saving. ");
    EXPECT_EQ(ui.errors[0].procedure, "RemoveLink");
    EXPECT_EQ(ui.errors[0].module, "frmMain");
}

TEST(LagDaysText, DaysOfEightHours) {
    const std::pair<long, const char*> cases[] = {
        {0, "0"}, {480, "1"}, {720, "1.5"}, {240, "0.5"}, {960, "2"}, {-240, "-0.5"}, {160, "0.333333333333333"}};
    for (auto [minutes, text] : cases) EXPECT_EQ(redundant::lagDaysText(minutes), text) << minutes;
}

TEST_F(LinkCheck, LagTextUsesTheUsersDecimalSeparator) {
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(redundant::lagDaysText(720), "1,5");
    // And the host reads it back: the link comes back with its 720 minutes.
    open(linkNetwork(2, {{1, 2, LinkType::FS, 720}}));
    EXPECT_FALSE(RemoveLink(c, task(1), task(2)));
    std::setlocale(LC_NUMERIC, old.c_str());
    ASSERT_NE(dependency(1, 2), nullptr);
    EXPECT_EQ(dependency(1, 2)->Lag(), 720);
}

TEST_F(LinkCheck, CheckCRAllAnswersAsCheckCRDoesForEveryTask) {
    // 1 summary over 2..4 (3 a summary over 4); links into and out of summaries,
    // a direct predecessor of the start, an ID inside another (1 and 12).
    std::vector<NetTask> tasks{{1, true}, {2}, {2, true}, {3}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}};
    open(linkNetwork(tasks, {{1, 5},
                             {5, 6},
                             {6, 2},
                             {3, 7},
                             {8, 1},
                             {12, 9},
                             {9, 10},
                             {10, 11, LinkType::SS, 480},
                             {4, 12},
                             {7, 8, LinkType::FF}}));
    for (HostTask* from : app.activeProject()->tasks()) {
        if (!from) continue;
        const auto all = redundant::CheckCRAll(c, *from);
        ASSERT_TRUE(all.has_value());
        for (HostTask* to : app.activeProject()->tasks()) {
            if (!to || to == from) continue;
            EXPECT_EQ(all->contains(to->id()), CheckCR(c, *from, *to)) << from->id() << " to " << to->id();
        }
    }
    EXPECT_TRUE(ui.errors.empty());
}

namespace {

// A host whose links misbehave on purpose, for the reports that tell the planner
// the schedule may no longer be as it was. Tasks keep their links in a list.
struct FakeLink;
class LinkTask : public nodrava::testing::GraphTask {
public:
    using GraphTask::GraphTask;
    std::string predecessors() override {
        std::string out;
        for (HostTask* p : preds) out += (out.empty() ? "" : ",") + std::to_string(p->id());
        return out;
    }
    std::vector<host::DependencyPtr> dependencies() override { return {links.begin(), links.end()}; }
    host::DependencyPtr addDependency(HostTask& predecessor, int type, std::optional<long> lag) override;
    host::DependencyPtr addDependencyLagText(HostTask& predecessor, int type, std::string_view lag) override {
        return addDependency(predecessor, type, std::lround(std::stod(std::string(lag)) * 480));
    }

    bool countsNewLinks = true;  // a new link shows among the predecessors
    bool deleteFails = false;    // Delete leaves the link in place
    std::vector<std::shared_ptr<FakeLink>> links;
};

struct FakeLink : host::HostDependency {
    FakeLink(LinkTask& predecessor, LinkTask& successor, int linkType, long lagMinutes)
        : from(predecessor), to(successor), type(linkType), lag(lagMinutes) {}
    HostTask& From() override { return from; }
    HostTask& To() override { return to; }
    int Type() override { return type; }
    long Lag() override { return lag; }
    void Delete() override {
        if (to.deleteFails) return;
        to.preds.erase(std::remove(to.preds.begin(), to.preds.end(), &from), to.preds.end());
        for (LinkTask* t : {&from, &to})
            t->links.erase(
                std::remove_if(t->links.begin(), t->links.end(), [this](auto& l) { return l.get() == this; }),
                t->links.end());
    }
    LinkTask& from;
    LinkTask& to;
    int type;
    long lag;
};

host::DependencyPtr LinkTask::addDependency(HostTask& predecessor, int type, std::optional<long> lag) {
    auto& from = static_cast<LinkTask&>(predecessor);
    auto link = std::make_shared<FakeLink>(from, *this, type, lag.value_or(0));
    if (countsNewLinks) preds.push_back(&from);
    links.push_back(link);
    from.links.push_back(link);
    return link;
}

// Tasks 1 and 2 (1 -> 2, SS with a day's lag), every status text kept.
struct LinkHost : nodrava::testing::GraphHost {
    LinkHost() : GraphHost(2) {
        for (long id = 1; id <= 2; ++id) project.rows[static_cast<size_t>(id)] = std::make_unique<LinkTask>(id);
        task(2).addDependency(task(1), 3, 480);
    }
    LinkTask& task(long id) { return static_cast<LinkTask&>(GraphHost::task(id)); }
    void setStatusBar(std::string_view text) override {
        statuses.emplace_back(text);
        GraphHost::setStatusBar(text);
    }
    std::vector<std::string> statuses;
};

}  // namespace

TEST(LinkCheckReports, ATrialLinkTheHostMishandlesIsReportedAndAnsweredFalse) {
    struct Case {
        const char* name;
        bool counts, deleteFails;
        std::string description;
    };
    const Case cases[] = {
        {"the trial never shows", false, false,
         "Unexpected process error (1:2). An added dependency was not recognized. Close this project file without "
         "saving."},
        {"the trial cannot be taken out", true, true,
         "Unexpected process error (1:2). An added dependency was unable to be removed. Close this project file "
         "without saving."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LinkHost host;
        nodrava::testing::RecordingUi ui;
        command::MainState state;
        command::MainContext c{host, ui, state, {}};
        host.task(1).countsNewLinks = k.counts;
        host.task(1).deleteFails = k.deleteFails;
        EXPECT_FALSE(CheckCR(c, host.task(1), host.task(2)));
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].line, "NA");
        EXPECT_EQ(ui.errors[0].description, k.description);
        EXPECT_EQ(ui.errors[0].procedure, "CheckCR");
        EXPECT_EQ(ui.errors[0].module, "frmMain");
        EXPECT_EQ(host.recalcs, 0);
    }
}

TEST(LinkCheckReports, RemoveLinkSaysEachStepAndReportsWhatItCannotUndo) {
    using Statuses = std::vector<std::string>;
    // Every recalculation pushes task 2 a day later: putting the link back cannot help.
    {
        LinkHost host;
        nodrava::testing::RecordingUi ui;
        command::MainState state;
        command::MainContext c{host, ui, state, {}};
        host.onRecalculate = [](nodrava::testing::GraphHost& h) { h.task(2).finish_ += 24 * 60; };
        host.status = "1 - 2";
        EXPECT_FALSE(RemoveLink(c, host.task(1), host.task(2)));
        EXPECT_EQ(host.statuses,
                  (Statuses{"1 - 2 - Attempting Delete", "1 - 2 - Analyzing Impact", "1 - 2 - Delete Unsuccessful"}));
        ASSERT_EQ(host.task(2).links.size(), 1u);  // back, as it was
        EXPECT_EQ(host.task(2).links[0]->Type(), 3);
        EXPECT_EQ(host.task(2).links[0]->Lag(), 480);
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].line, "NA");
        EXPECT_EQ(ui.errors[0].description,
                  "Unexpected process error. A removed dependency caused dates to be changed and the program was "
                  "unable to replace it successfully (1:2). Close this project file without saving. ");
        EXPECT_EQ(ui.errors[0].procedure, "RemoveLink");
        EXPECT_EQ(ui.errors[0].module, "frmMain");
    }
    // The host fails to recalculate: its error with the pair, the status left as it was.
    {
        LinkHost host;
        nodrava::testing::RecordingUi ui;
        command::MainState state;
        command::MainContext c{host, ui, state, {}};
        host.onRecalculate = [](nodrava::testing::GraphHost&) {
            throw host::HostError(1100, "The schedule cannot be calculated");
        };
        EXPECT_FALSE(RemoveLink(c, host.task(1), host.task(2)));
        EXPECT_EQ(host.statuses, (Statuses{" - Attempting Delete", " - Analyzing Impact"}));
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_NE(ui.errors[0].line, "NA");
        EXPECT_EQ(ui.errors[0].description, "1100-The schedule cannot be calculated (1:2)");
        EXPECT_EQ(ui.errors[0].procedure, "RemoveLink");
        EXPECT_EQ(ui.errors[0].module, "frmMain");
    }
}
