#include "between/TraceBetween.h"

#include "LinkNetwork.h"
#include "RecordingUi.h"
#include "host/BuiltinHost.h"
#include "host/FaultyHost.h"
#include "schedule/DateText.h"
#include "schedule/FieldTable.h"

#include "SharedData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

using namespace nodrava;
using host::HostTask;
using nodrava::testing::linkNetwork;
using nodrava::testing::NetLink;
using nodrava::testing::NetTask;

namespace {

const schedule::FieldId kText1 = schedule::findField("Text1")->id;

class TraceBetween : public ::testing::Test {
protected:
    void SetUp() override {
        schedule::setDatePattern("%m/%d/%Y");
        state.TraceFieldName = "Text1";
    }
    void open(std::unique_ptr<schedule::ProjectFile> file) {
        app.openProject(std::move(file));
        app.calculateAll();
    }
    HostTask& task(long id) { return *app.activeProject()->taskById(id); }
    // IDs whose trace field holds the mark.
    std::set<long> marked() {
        std::set<long> out;
        for (HostTask* t : app.activeProject()->tasks())
            if (t && t->getField(kText1) == "Trace") out.insert(t->id());
        return out;
    }
    // IDs of the rows the view shows, in display order.
    std::vector<long> shown() {
        std::vector<long> out;
        for (int row : app.view()->rows()) out.push_back(app.model()->tasks[static_cast<size_t>(row)].id);
        return out;
    }
    void click(const std::string& start, const std::string& end) {
        state.startID = start;
        state.endID = end;
        between::btnTraceBetween_Click(ctx);
    }

    host::BuiltinApplication app;
    nodrava::testing::RecordingUi ui;
    command::MainState state;
    int busy = 0;
    command::MainContext ctx{app, ui, state, [this](bool on) { busy += on ? 1 : -1; }};
};

struct BetweenCase {
    const char* name;
    int tasks;
    std::vector<NetLink> links;
    long start, end;
    std::set<long> marked;
};

}  // namespace

TEST_F(TraceBetween, MarksAndShowsExactlyTheTasksBetween) {
    using schedule::LinkType;
    const BetweenCase cases[] = {
        {"direct link", 3, {{1, 2}, {2, 3}}, 1, 2, {1, 2}},
        // 1 start, 6 end; 1-2-6 and 1-3-4-6; the side branch 1-5 does not reach 6.
        {"two chains and a side branch", 6, {{1, 2}, {2, 6}, {1, 3}, {3, 4}, {4, 6}, {1, 5}}, 1, 6, {1, 2, 3, 4, 6}},
        // 4 only precedes the end; 5 precedes the start.
        {"predecessors the start does not reach", 5, {{1, 2}, {2, 3}, {4, 3}, {5, 1}}, 1, 3, {1, 2, 3}},
        {"through every link type",
         4,
         {{1, 2, LinkType::SS}, {2, 3, LinkType::FF}, {3, 4, LinkType::SF}},
         1,
         4,
         {1, 2, 3, 4}},
        // 12 -> 2 -> 1 ... the start's ID inside another ID must not hide a path.
        {"IDs inside other IDs", 12, {{12, 2}, {2, 1}, {1, 3}}, 12, 3, {12, 2, 1, 3}},
    };
    for (const BetweenCase& k : cases) {
        SCOPED_TRACE(k.name);
        ui.messages.clear();
        open(linkNetwork(k.tasks, k.links));
        task(k.tasks).setField(kText1, "old");  // emptied where not marked
        click(std::to_string(k.start), std::to_string(k.end));
        EXPECT_EQ(marked(), k.marked);
        const std::vector<long> view = shown();
        EXPECT_EQ(std::set<long>(view.begin(), view.end()), k.marked);
        if (!k.marked.count(k.tasks)) {
            EXPECT_EQ(task(k.tasks).getField(kText1), "");
        }
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Process Complete"});
        EXPECT_TRUE(ui.errors.empty());
        EXPECT_EQ(app.statusBar(), "");
        EXPECT_EQ(app.calculation(), -1);
        EXPECT_EQ(busy, 0);
    }
}

TEST_F(TraceBetween, ShowsTheMarkedTasksWithoutSummariesByStartAcrossTheOutline) {
    // Summaries 1 over 2, 3 and 4 over 5, 6; the path 2 -> 5 -> 3 -> 6 crosses
    // between them, so only a sort that leaves the outline aside shows it in order.
    open(linkNetwork({{1, true}, {2}, {2}, {1, true}, {2}, {2}}, {{2, 5}, {5, 3}, {3, 6}}));
    task(5).setField(kText1, "Trace");  // an old mark is emptied and made again
    click("2", "6");
    EXPECT_EQ(shown(), (std::vector<long>{2, 5, 3, 6}));
    EXPECT_EQ(app.activeProject()->currentFilter(), "Filter_Nodrava");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Process Complete"});
    EXPECT_TRUE(ui.errors.empty());

    // A summary on the path (4 -> summary 1 -> 3) is marked, but the view shows tasks only.
    ui.messages.clear();
    open(linkNetwork({{1, true}, {2}, {1}, {1}}, {{4, 1}, {1, 3}}));
    click("4", "3");
    EXPECT_EQ(marked(), (std::set<long>{1, 3, 4}));
    EXPECT_EQ(shown(), (std::vector<long>{4, 3}));
}

TEST_F(TraceBetween, RefusalsLeaveTheFieldsAsTheyWere) {
    // 1 summary over 2 and 3; 3 -> 4; 5 loose.
    open(linkNetwork({{1, true}, {2}, {2}, {1}, {1}}, {{2, 3}, {3, 4}}));
    for (long id = 1; id <= 5; ++id) task(id).setField(kText1, "was " + std::to_string(id));
    struct Case {
        const char* start;
        const char* end;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"1", "4", {"Tracing using summaray tasks is not allowed", "Process Complete"}},
        {"2", "1", {"Tracing using summaray tasks is not allowed", "Process Complete"}},
        {"4", "2", {"The activities entered do not intersect", "Process Complete"}},
        {"2", "5", {"The activities entered do not intersect", "Process Complete"}},
        {"", "4", {"You must enter a starting task ID and an ending task ID"}},
        {"2", "", {"You must enter a starting task ID and an ending task ID"}},
        {"x", "99", {"Starting ID not found", "Ending ID not found"}},
        {"2", "0", {"Ending ID not found"}},
        {"77", "4", {"Starting ID not found"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.start) + " to " + k.end);
        ui.messages.clear();
        click(k.start, k.end);
        EXPECT_EQ(ui.messages, k.messages);
        for (long id = 1; id <= 5; ++id) EXPECT_EQ(task(id).getField(kText1), "was " + std::to_string(id));
        EXPECT_EQ(app.calculation(), -1);
        EXPECT_EQ(busy, 0);
    }
    click("", "4");
    EXPECT_TRUE(state.startIDFocus);
}

TEST_F(TraceBetween, AFailureInTheWalkIsReportedAndTheQuietStateEnds) {
    // The host fails while the walk lets window events run.
    struct FailingUi : nodrava::testing::RecordingUi {
        void doEvents() override { throw host::HostError(1004, "The host went away"); }
    } failing;
    command::MainContext c{app, failing, state, [this](bool on) { busy += on ? 1 : -1; }};
    open(linkNetwork(3, {{1, 2}, {2, 3}}));
    state.startID = "1";
    state.endID = "3";
    between::btnTraceBetween_Click(c);
    ASSERT_EQ(failing.errors.size(), 1u);
    EXPECT_EQ(failing.errors[0].description, "1004-The host went away");
    EXPECT_EQ(failing.errors[0].procedure, "TraceBetween");
    EXPECT_EQ(failing.errors[0].module, "frmMain");
    EXPECT_EQ(failing.messages, std::vector<std::string>{"Process Complete"});
    EXPECT_EQ(marked(), (std::set<long>{1, 3}));  // the marks so far stay
    EXPECT_EQ(app.calculation(), -1);
    EXPECT_EQ(busy, 0);
}

// descendants(start) and ancestors(end) worked out here, over the links alone.
std::set<long> tasksBetween(int n, const std::vector<NetLink>& links, long start, long end) {
    std::vector<std::vector<long>> out(static_cast<size_t>(n) + 1), in(static_cast<size_t>(n) + 1);
    for (const NetLink& l : links) {
        out[static_cast<size_t>(l.from)].push_back(l.to);
        in[static_cast<size_t>(l.to)].push_back(l.from);
    }
    auto closure = [](const std::vector<std::vector<long>>& next, long from) {
        std::set<long> seen{from};
        std::vector<long> stack{from};
        while (!stack.empty()) {
            const long v = stack.back();
            stack.pop_back();
            for (long w : next[static_cast<size_t>(v)])
                if (seen.insert(w).second) stack.push_back(w);
        }
        return seen;
    };
    const std::set<long> after = closure(out, start), before = closure(in, end);
    std::set<long> both;
    for (long v : after)
        if (before.count(v)) both.insert(v);
    return both;
}

// A network of n tasks whose links run forward by up to 60 rows, of every type.
std::vector<NetLink> generatedLinks(int n, size_t count) {
    std::mt19937 rng(17);
    std::vector<NetLink> links;
    std::set<std::pair<int, int>> seen;
    const schedule::LinkType types[] = {schedule::LinkType::FS, schedule::LinkType::SS, schedule::LinkType::FF,
                                        schedule::LinkType::SF};
    while (links.size() < count) {
        const int to = 2 + static_cast<int>(rng() % (n - 1));
        const int from = std::max(1, to - 1 - static_cast<int>(rng() % 60));
        if (!seen.insert({from, to}).second) continue;
        links.push_back({from, to, types[rng() % 4], 0});
    }
    return links;
}

TEST_F(TraceBetween, GeneratedNetworkAgainstDescendantsAndAncestors) {
    constexpr int n = 3000;
    const std::vector<NetLink> links = generatedLinks(n, 7000);
    open(linkNetwork(n, links));
    int intersecting = 0;
    for (auto [start, end] : {std::pair<long, long>{50, 2900}, {1200, 1500}, {10, 400}}) {
        SCOPED_TRACE(std::to_string(start) + " to " + std::to_string(end));
        ui.messages.clear();
        click(std::to_string(start), std::to_string(end));
        const std::set<long> expected = tasksBetween(n, links, start, end);
        if (expected.count(end)) {
            EXPECT_EQ(marked(), expected);
            EXPECT_GT(expected.size(), 2u);
            ++intersecting;
        } else {
            EXPECT_EQ(ui.messages.front(), "The activities entered do not intersect");
        }
        EXPECT_TRUE(ui.errors.empty());
    }
    EXPECT_GE(intersecting, 2);
}

// A host that cannot give the reachable set at once (nor a level's predecessors
// or a batch of marks in one call) is asked task by task: the same tasks are
// marked and shown in the same order.
TEST_F(TraceBetween, AHostAskedTaskByTaskMarksAndShowsTheSame) {
    constexpr int n = 800;
    open(linkNetwork(n, generatedLinks(n, 1900)));
    click("300", "520");
    const std::set<long> fast = marked();
    const std::vector<long> fastView = shown();
    ASSERT_GT(fast.size(), 20u);
    ASSERT_EQ(ui.messages, std::vector<std::string>{"Process Complete"});

    open(linkNetwork(n, generatedLinks(n, 1900)));
    nodrava::testing::FaultPlan noFault;
    nodrava::testing::FaultyApplication taskByTask(app, noFault);
    ASSERT_FALSE(taskByTask.activeProject()->taskById(300)->refusedPredecessors().has_value());
    command::MainContext c{taskByTask, ui, state, [this](bool on) { busy += on ? 1 : -1; }};
    ui.messages.clear();
    between::btnTraceBetween_Click(c);
    EXPECT_EQ(marked(), fast);
    EXPECT_EQ(shown(), fastView);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Process Complete"});
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(busy, 0);
}

TEST_F(TraceBetween, RealScheduleAgainstDescendantsAndAncestors) {
    const std::string path = NODRAVA_SHARED_DIR "/data/mspdi/links-14tasks-msp2007.xml";
    SKIP_WITHOUT_SHARED_DATA();
    app.openFile(path);
    app.calculateAll();
    // The links as the file holds them, by ID, summaries left out.
    const schedule::Project& p = *app.model();
    std::vector<NetLink> links;
    int n = 0;
    std::set<long> summaries;
    for (const auto& t : p.tasks) {
        n = std::max(n, t.id);
        if (t.summary) summaries.insert(t.id);
    }
    for (const auto& l : p.links) links.push_back({p.taskByUid(l.predecessorUid)->id, p.taskByUid(l.successorUid)->id});
    int traced = 0;
    for (long start = 1; start <= n; ++start)
        for (long end = 1; end <= n; ++end) {
            if (start == end || summaries.count(start) || summaries.count(end) ||
                !app.activeProject()->taskById(start) || !app.activeProject()->taskById(end))
                continue;
            const std::set<long> expected = tasksBetween(n, links, start, end);
            if (!expected.count(end)) continue;
            ui.messages.clear();
            click(std::to_string(start), std::to_string(end));
            EXPECT_EQ(marked(), expected) << start << " to " << end;
            ++traced;
        }
    EXPECT_GT(traced, 5);
    EXPECT_TRUE(ui.errors.empty());
}

// The built-in host writes the marks and empties the field everywhere else in
// one pass after the walk; a host without that pass has the field emptied
// first and the marks written task by task. Two traces in a row on a real
// schedule with summaries, values left in the field on a summary and a task
// before: the same field in every task, the same formula text on the field,
// the same saved file.
TEST_F(TraceBetween, MarksWrittenInOnePassLeaveWhatEmptyingThenMarkingLeaves) {
    const std::string source = NODRAVA_SHARED_DIR "/data/mspdi/links-14tasks-msp2007.xml";
    SKIP_WITHOUT_SHARED_DATA();
    const auto path = std::filesystem::temp_directory_path() / ("between-" + std::to_string(getpid()) + ".xml");
    auto run = [&](bool onePass) {
        std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        app.openFile(path.string());
        app.calculateAll();
        const schedule::Project& p = *app.model();
        std::vector<NetLink> links;
        int n = 0;
        long summary = -1, plain = -1;
        for (const auto& t : p.tasks) {
            n = std::max(n, t.id);
            if (t.id > 0 && t.summary && summary < 0) summary = t.id;
            if (t.id > 0 && !t.summary && !t.isNull) plain = t.id;
        }
        for (const auto& l : p.links)
            links.push_back({p.taskByUid(l.predecessorUid)->id, p.taskByUid(l.successorUid)->id});
        EXPECT_GT(summary, 0);
        task(summary).setField(kText1, "Trace");
        task(plain).setField(kText1, "left from before");
        // The first two pairs with a task between them, the second traced over the first's marks.
        std::vector<std::pair<long, long>> pairs;
        for (long a = 1; a <= n && pairs.size() < 2; ++a)
            for (long b = 1; b <= n && pairs.size() < 2; ++b)
                if (a != b && app.activeProject()->taskById(a) && app.activeProject()->taskById(b) &&
                    !task(a).summary() && !task(b).summary() && tasksBetween(n, links, a, b).size() > 2)
                    pairs.emplace_back(a, b);
        EXPECT_EQ(pairs.size(), 2u);
        nodrava::testing::FaultPlan noFault;
        nodrava::testing::FaultyApplication withoutOnePass(app, noFault);
        command::MainContext taskByTask{withoutOnePass, ui, state, [](bool) {}};
        EXPECT_EQ(app.activeProject()->canSetFieldOfTasksOnly(kText1), true);
        EXPECT_EQ(withoutOnePass.activeProject()->canSetFieldOfTasksOnly(kText1), false);
        std::vector<std::string> fields;
        for (const auto& [a, b] : pairs) {
            state.startID = std::to_string(a);
            state.endID = std::to_string(b);
            between::btnTraceBetween_Click(onePass ? ctx : taskByTask);
            for (HostTask* t : app.activeProject()->tasks())
                if (t) fields.push_back(std::to_string(t->id()) + "=" + t->getField(kText1));
        }
        const schedule::FieldDefinition* d = p.fieldDefinition(kText1);
        fields.push_back("formula " + (d ? d->formula : std::string("(no definition)")));
        app.saveFile(path.string());
        std::ifstream in(path, std::ios::binary);
        fields.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return fields;
    };
    const std::vector<std::string> onePass = run(true), twoSteps = run(false);
    std::filesystem::remove(path);
    EXPECT_EQ(onePass, twoSteps);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(std::count(ui.messages.begin(), ui.messages.end(), "Process Complete"), 4);
}
