// The built-in host on 100,000 tasks and 250,000 links, each call pattern of the
// trace engine measured against the same work done straight on the model in the
// same run:
//  - a text field read and written by identifier in every task vs. the model's
//    own custom value lookup and store;
//  - every task's successors walked and their IDs read vs. a compressed
//    adjacency array over the same links;
//  - every task looked up by ID vs. indexing the task vector;
//  - a trial dependency added and deleted (the reachability test of the
//    redundant-link report) vs. the scheduler's loop check alone.

#include "GenerateSchedule.h"
#include "host/BuiltinHost.h"
#include "schedule/FieldTable.h"
#include "schedule/Scheduler.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace nodrava;
using schedule::FieldIds::Text1;

namespace {

const schedule::Project& network() {
    static const schedule::Project p = bench::generateSchedule();
    return p;
}

struct OpenHost {
    host::BuiltinApplication app;
    OpenHost() {
        auto file = schedule::ProjectFile::createEmpty();
        file->project() = network();
        file->project().reindex();
        app.openProject(std::move(file));
        app.setCalculation(0);  // the state every command runs in
    }
};

OpenHost& openHost() {
    static OpenHost h;
    return h;
}

void BM_HostFieldReadWrite(benchmark::State& state) {
    auto& app = openHost().app;
    const auto tasks = app.activeProject()->tasks();
    for (auto _ : state) {
        for (host::HostTask* t : tasks) {
            std::string v = t->getField(Text1);
            v = v.empty() ? "A1" : std::string();
            t->setField(Text1, v);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tasks.size()));
}
BENCHMARK(BM_HostFieldReadWrite)->Unit(benchmark::kMillisecond);

void BM_ModelFieldReadWritePeer(benchmark::State& state) {
    schedule::Project p = network();
    for (auto _ : state) {
        for (schedule::Task& t : p.tasks) {
            const std::string* cur = t.customValue(Text1);
            t.setCustomValue(Text1, cur && !cur->empty() ? std::string() : std::string("A1"));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.tasks.size()));
}
BENCHMARK(BM_ModelFieldReadWritePeer)->Unit(benchmark::kMillisecond);

void BM_HostSuccessorWalk(benchmark::State& state) {
    auto& app = openHost().app;
    const auto tasks = app.activeProject()->tasks();
    for (auto _ : state) {
        long sum = 0;
        for (host::HostTask* t : tasks)
            for (host::HostTask* s : t->successorTasks()) sum += s->id();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(network().links.size()));
}
BENCHMARK(BM_HostSuccessorWalk)->Unit(benchmark::kMillisecond);

void BM_AdjacencyWalkPeer(benchmark::State& state) {
    const schedule::Project& p = network();
    const size_t n = p.tasks.size();
    std::vector<int> start(n + 1, 0), succ(p.links.size());
    for (const auto& l : p.links) ++start[static_cast<size_t>(p.indexOfUid(l.predecessorUid)) + 1];
    for (size_t i = 1; i <= n; ++i) start[i] += start[i - 1];
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& l : p.links)
        succ[static_cast<size_t>(fill[static_cast<size_t>(p.indexOfUid(l.predecessorUid))]++)] =
            p.indexOfUid(l.successorUid);
    for (auto _ : state) {
        long sum = 0;
        for (size_t i = 0; i < n; ++i)
            for (int k = start[i]; k < start[i + 1]; ++k) sum += p.tasks[static_cast<size_t>(succ[k])].id;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.links.size()));
}
BENCHMARK(BM_AdjacencyWalkPeer)->Unit(benchmark::kMillisecond);

void BM_HostTaskById(benchmark::State& state) {
    auto& app = openHost().app;
    host::HostProject& p = *app.activeProject();
    const long n = p.taskCount();
    for (auto _ : state) {
        long sum = 0;
        for (long id = 1; id <= n; ++id) sum += p.taskById(id)->id();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HostTaskById)->Unit(benchmark::kMillisecond);

void BM_VectorByIdPeer(benchmark::State& state) {
    const schedule::Project& p = network();
    for (auto _ : state) {
        long sum = 0;
        for (size_t i = 0; i < p.tasks.size(); ++i) sum += p.tasks[i].id;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.tasks.size()));
}
BENCHMARK(BM_VectorByIdPeer)->Unit(benchmark::kMillisecond);

// Random pairs a few hundred rows apart, as the report tests two predecessors of one task.
std::vector<std::pair<long, long>> trialPairs() {
    std::mt19937 rng(7);
    const long n = static_cast<long>(network().tasks.size());
    std::uniform_int_distribution<long> row(1, n - 500), gap(1, 400);
    std::vector<std::pair<long, long>> pairs;
    for (int i = 0; i < 1000; ++i) {
        const long a = row(rng);
        pairs.emplace_back(a, a + gap(rng));
    }
    return pairs;
}

void BM_HostTrialDependency(benchmark::State& state) {
    auto& app = openHost().app;
    host::HostProject& p = *app.activeProject();
    const auto pairs = trialPairs();
    for (auto _ : state) {
        long refused = 0;
        for (auto [a, b] : pairs) {
            // A trial link from the later task back to the earlier one: refused when a path exists.
            try {
                p.taskById(a)->addDependency(*p.taskById(b))->Delete();
            } catch (const host::HostError&) {
                ++refused;
            }
        }
        benchmark::DoNotOptimize(refused);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_HostTrialDependency)->Unit(benchmark::kMillisecond);

void BM_LoopCheckPeer(benchmark::State& state) {
    schedule::Project p = network();
    schedule::Scheduler s(p);
    const auto pairs = trialPairs();
    for (auto _ : state) {
        long refused = 0;
        for (auto [a, b] : pairs)
            refused += s.refuseLink(p.tasks[static_cast<size_t>(b - 1)].uid, p.tasks[static_cast<size_t>(a - 1)].uid)
                           .has_value();
        benchmark::DoNotOptimize(refused);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_LoopCheckPeer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
