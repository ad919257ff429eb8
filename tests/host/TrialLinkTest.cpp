// The host's refusal of a link that closes a loop, against a search of its own
// over the links, through long runs of trial links added and taken out again,
// links kept and links deleted: every loop refused and nothing else.

#include "host/BuiltinHost.h"
#include "schedule/ProjectFile.h"

#include <gtest/gtest.h>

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

TEST(TrialLinks, RefusedExactlyWhenTheyCloseALoop) {
    constexpr int n = 40;
    host::BuiltinApplication app;
    app.openProject(flatTasks(n));
    app.calculateAll();
    app.setCalculation(0);
    host::HostProject& p = *app.activeProject();
    std::set<std::pair<int, int>> links;
    std::mt19937 rng(3);
    const int types[] = {0, 1, 2, 3};
    for (int step = 0; step < 4000; ++step) {
        const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
        if (a == b || links.count({a, b})) continue;
        const bool loop = reaches(links, b, a);
        HostTask& succ = *p.taskById(b);
        host::DependencyPtr d;
        try {
            d = succ.addDependency(*p.taskById(a), types[rng() % 4]);
        } catch (const HostError&) {
            ASSERT_TRUE(loop) << "refused " << a << "->" << b << " at step " << step;
            continue;
        }
        ASSERT_FALSE(loop) << "accepted " << a << "->" << b << " at step " << step;
        switch (rng() % 4) {
        case 0:  // kept
        case 1:
            links.insert({a, b});
            break;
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
