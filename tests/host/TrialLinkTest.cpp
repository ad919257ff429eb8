// The host's refusal of a link that closes a loop, against a search of its own
// over the links, through long runs of trial links added and taken out again,
// links kept and links deleted: every loop refused and nothing else.

#include "host/BuiltinHost.h"
#include "schedule/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using namespace nodrava;
using host::HostError;
using host::HostTask;

namespace {

std::unique_ptr<schedule::ProjectFile> flatTasks(int n) {
    auto file = schedule::ProjectFile::createEmpty();
    schedule::Project& p = file->project();
    p.tasks.resize(1);
    p.tasks[0].uid = 0;
    p.tasks[0].summary = true;
    p.tasks[0].outlineLevel = 0;
    for (int i = 1; i <= n; ++i) {
        schedule::Task t;
        t.uid = i;
        t.id = i;
        t.name = "T" + std::to_string(i);
        t.duration = 480;
        p.tasks.push_back(t);
    }
    p.reindex();
    return file;
}

// Whether `from` reaches `to` over the links, searched afresh.
bool reaches(const std::set<std::pair<int, int>>& links, int from, int to) {
    std::vector<int> stack{from};
    std::set<int> seen{from};
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        if (v == to) return true;
        for (auto it = links.lower_bound({v, 0}); it != links.end() && it->first == v; ++it)
            if (seen.insert(it->second).second) stack.push_back(it->second);
    }
    return false;
}

}  // namespace

// Random links within `window` rows of each other, in both directions.
void refusedExactlyOnLoops(int n, int steps, int window) {
    host::BuiltinApplication app;
    app.openProject(flatTasks(n));
    app.calculateAll();
    app.setCalculation(0);
    host::HostProject& p = *app.activeProject();
    std::set<std::pair<int, int>> links;
    std::mt19937 rng(3);
    const int types[] = {0, 1, 2, 3};
    for (int step = 0; step < steps; ++step) {
        const int a = 1 + static_cast<int>(rng() % n);
        const int b = std::clamp(a + static_cast<int>(rng() % (2 * window + 1)) - window, 1, n);
        if (a == b || links.count({a, b})) continue;
        const bool loop = reaches(links, b, a);
        HostTask& succ = *p.taskById(b);
        host::DependencyPtr d;
        try {
            d = succ.addDependency(*p.taskById(a), types[rng() % 4]);
        } catch (const HostError&) {
            ASSERT_TRUE(loop) << "n " << n << ": refused " << a << "->" << b << " at step " << step;
            continue;
        }
        ASSERT_FALSE(loop) << "n " << n << ": accepted " << a << "->" << b << " at step " << step;
        switch (rng() % 4) {
            case 0:  // kept
            case 1: links.insert({a, b}); break;
            case 2:  // a trial: taken out at once
                d->Delete();
                break;
            default:  // kept, and some older link goes
                links.insert({a, b});
                if (!links.empty()) {
                    auto it = links.begin();
                    std::advance(it, static_cast<long>(rng() % links.size()));
                    const auto [from, to] = *it;
                    for (auto& dep : p.taskById(to)->dependencies())
                        if (dep->From().id() == from && dep->To().id() == to) {
                            dep->Delete();
                            break;
                        }
                    links.erase(it);
                }
        }
    }
    // The schedule still calculates over what is left, and holds just those links.
    app.calculateAll();
    size_t count = 0;
    for (HostTask* t : p.tasks())
        if (t) count += t->predecessorTasks().size();
    EXPECT_EQ(count, links.size());
}

TEST(TrialLinks, RefusedExactlyWhenTheyCloseALoop) {
    refusedExactlyOnLoops(40, 4000, 40);
    // Large enough for the host to keep reachability labels, which links added,
    // trial links and deletions must keep right.
    refusedExactlyOnLoops(1500, 6000, 30);
}

TEST(TrialLinks, ALinkThatWaitsForItsPlaceInTheOrderStillCountsForTheNextRefusal) {
    host::BuiltinApplication app;
    app.openProject(flatTasks(4));
    app.calculateAll();
    app.setCalculation(0);
    host::HostProject& p = *app.activeProject();
    p.taskById(2)->addDependency(*p.taskById(1));
    p.taskById(4)->addDependency(*p.taskById(3));
    // 4 -> 1 runs against the row order; right after it, 2 -> 3 would close 3-4-1-2-3.
    p.taskById(1)->addDependency(*p.taskById(4));
    EXPECT_THROW(p.taskById(3)->addDependency(*p.taskById(2)), HostError);
    // And the order the passes use has it: 1 starts after 4 finishes.
    app.calculateAll();
    EXPECT_GE(p.taskById(1)->start(), p.taskById(4)->finish());
    EXPECT_GE(p.taskById(2)->start(), p.taskById(1)->finish());
}

// On a network large enough for labels: a chain 1..1000 and a chain 1001..1100.
class LabelledNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        app.openProject(flatTasks(1100));
        app.calculateAll();
        app.setCalculation(0);
        for (int i = 1; i < 1100; ++i)
            if (i != 1000) task(i + 1).addDependency(task(i));
        // Enough questions for the host to label the network.
        for (int k = 0; k < 40; ++k) EXPECT_FALSE(accepts(1000, 1 + k));
    }
    HostTask& task(long id) { return *app.activeProject()->taskById(id); }
    // Whether the host takes a link from -> to; taken out again at once.
    bool accepts(long from, long to) {
        try {
            task(to).addDependency(task(from))->Delete();
            return true;
        } catch (const HostError&) {
            return false;
        }
    }
    host::DependencyPtr link(long from, long to) {
        for (auto& d : task(to).dependencies())
            if (d->From().id() == from) return d;
        return nullptr;
    }
    host::BuiltinApplication app;
};

TEST_F(LabelledNetwork, ALinkKeptAddsItsPathsToTheNextRefusals) {
    EXPECT_TRUE(accepts(1100, 10));
    task(1050).addDependency(task(500));
    EXPECT_FALSE(accepts(1100, 10));  // 10 ... 500 -> 1050 ... 1100
    EXPECT_TRUE(accepts(1100, 600));
}

TEST_F(LabelledNetwork, ADeletedLinkTakesItsPathsWithIt) {
    link(500, 501)->Delete();
    EXPECT_TRUE(accepts(1000, 10));
    EXPECT_FALSE(accepts(400, 10));
    // A deletion that leaves its ends connected changes nothing.
    task(102).addDependency(task(100));
    link(100, 102)->Delete();
    EXPECT_FALSE(accepts(400, 10));
    EXPECT_FALSE(accepts(102, 100));
    // With a way round 150 -> 151, 10 still reaches 400 but 140 no longer reaches 160.
    task(300).addDependency(task(100));
    link(150, 151)->Delete();
    EXPECT_FALSE(accepts(400, 10));
    EXPECT_TRUE(accepts(160, 140));
    EXPECT_FALSE(accepts(160, 151));
}
