// The scheduler on 100,000 tasks and 250,000 links with the standard calendar,
// each measured against its peer in the same run:
//  - full recalculation vs. a calendar-free longest-path pass in integer minutes;
//  - recalculation after deleting one link vs. the full recalculation;
//  - 10,000 loop checks for random pairs vs. one breadth-first search per check.

#include "GenerateSchedule.h"
#include "schedule/Scheduler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

using namespace nodrava::schedule;
using nodrava::bench::generateSchedule;

namespace {

const Project& network() {
    static const Project p = generateSchedule();
    return p;
}

// Every task through both passes and the slack, on the network as it stands.
void BM_FullRecalculation(benchmark::State& state) {
    Project p = network();
    Scheduler s(p);
    s.recalculate();
    for (auto _ : state) {
        s.tasksChanged();
        benchmark::DoNotOptimize(s.recalculate());
    }
    state.counters["tasks"] = static_cast<double>(p.tasks.size());
}
BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond);

// The same after the network itself changed: its indexes are built again first.
void BM_FullRecalculationWithRebuild(benchmark::State& state) {
    Project p = network();
    Scheduler s(p);
    for (auto _ : state) {
        s.networkChanged();
        benchmark::DoNotOptimize(s.recalculate());
    }
}
BENCHMARK(BM_FullRecalculationWithRebuild)->Unit(benchmark::kMillisecond);

// The limit for this work: forward and backward longest path over the same
// links in plain minutes (no calendar), with its own topological sort.
struct LongestPath {
    size_t n = 0;
    std::vector<int> succ, type, rowStart, indeg, order;
    std::vector<std::int64_t> lag, dur, es, ef, ls, lf;

    explicit LongestPath(const Project& p) : n(p.tasks.size()) {
        succ.resize(p.links.size());
        type.resize(p.links.size());
        lag.resize(p.links.size());
        dur.resize(n);
        for (size_t i = 0; i < n; ++i) dur[i] = p.tasks[i].duration;
        // Compressed rows by predecessor (index = uid - 1).
        rowStart.assign(n + 1, 0);
        for (const auto& l : p.links) ++rowStart[static_cast<size_t>(l.predecessorUid)];
        for (size_t i = 1; i <= n; ++i) rowStart[i] += rowStart[i - 1];
        std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
        for (const auto& l : p.links) {
            const int k = fill[static_cast<size_t>(l.predecessorUid - 1)]++;
            succ[static_cast<size_t>(k)] = l.successorUid - 1;
            type[static_cast<size_t>(k)] = static_cast<int>(l.type);
            lag[static_cast<size_t>(k)] = l.linkLag / 10;
        }
        indeg.resize(n);
        order.resize(n);
        es.resize(n);
        ef.resize(n);
        ls.resize(n);
        lf.resize(n);
    }

    void run() {
        std::fill(indeg.begin(), indeg.end(), 0);
        for (int v : succ) ++indeg[static_cast<size_t>(v)];
        size_t head = 0, tail = 0;
        for (size_t i = 0; i < n; ++i)
            if (indeg[i] == 0) order[tail++] = static_cast<int>(i);
        while (head < tail) {
            const int v = order[head++];
            for (int k = rowStart[static_cast<size_t>(v)]; k < rowStart[static_cast<size_t>(v) + 1]; ++k)
                if (--indeg[static_cast<size_t>(succ[static_cast<size_t>(k)])] == 0)
                    order[tail++] = succ[static_cast<size_t>(k)];
        }
        std::fill(es.begin(), es.end(), 0);
        for (size_t i = 0; i < n; ++i) {
            const auto v = static_cast<size_t>(order[i]);
            ef[v] = es[v] + dur[v];
            for (int k = rowStart[v]; k < rowStart[v + 1]; ++k) {
                const auto w = static_cast<size_t>(succ[static_cast<size_t>(k)]);
                const std::int64_t l = lag[static_cast<size_t>(k)];
                switch (type[static_cast<size_t>(k)]) {
                    case 1: es[w] = std::max(es[w], ef[v] + l); break;           // FS
                    case 3: es[w] = std::max(es[w], es[v] + l); break;           // SS
                    case 0: es[w] = std::max(es[w], ef[v] + l - dur[w]); break;  // FF
                    case 2: es[w] = std::max(es[w], es[v] + l - dur[w]); break;  // SF
                }
            }
        }
        std::int64_t pf = 0;
        for (size_t i = 0; i < n; ++i) pf = std::max(pf, ef[i]);
        for (size_t i = n; i-- > 0;) {
            const auto v = static_cast<size_t>(order[i]);
            std::int64_t f = pf;
            for (int k = rowStart[v]; k < rowStart[v + 1]; ++k) {
                const auto w = static_cast<size_t>(succ[static_cast<size_t>(k)]);
                const std::int64_t l = lag[static_cast<size_t>(k)];
                switch (type[static_cast<size_t>(k)]) {
                    case 1: f = std::min(f, ls[w] - l); break;
                    case 3: f = std::min(f, ls[w] - l + dur[v]); break;
                    case 0: f = std::min(f, lf[w] - l); break;
                    case 2: f = std::min(f, lf[w] - l + dur[v]); break;
                }
            }
            lf[v] = f;
            ls[v] = f - dur[v];
        }
        benchmark::DoNotOptimize(ls.data());
    }
};

void BM_LongestPathPeer(benchmark::State& state) {
    LongestPath peer(network());
    for (auto _ : state) peer.run();
}
BENCHMARK(BM_LongestPathPeer)->Unit(benchmark::kMillisecond);

// The two in turn in one run, so that a busy machine slows both alike; the
// counter is the full recalculation's time in peer passes.
void BM_FullRecalculationVsPeer(benchmark::State& state) {
    Project p = network();
    Scheduler s(p);
    s.recalculate();
    LongestPath peer(network());
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        s.tasksChanged();
        benchmark::DoNotOptimize(s.recalculate());
        auto b = std::chrono::steady_clock::now();
        peer.run();
        auto c = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(b - a).count();
        theirs += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
    }
    state.counters["times_peer"] = ours / theirs;
}
BENCHMARK(BM_FullRecalculationVsPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Deletes one link, recalculates (timed), then puts it back (untimed).
void recalcAfterDeletion(benchmark::State& state, bool onlyNonDriving) {
    Project p = network();
    Scheduler s(p);
    s.recalculate();
    std::mt19937 rng(5);
    std::vector<size_t> candidates;
    for (size_t k = 0; k < p.links.size(); ++k) {
        const Link& l = p.links[k];
        const Task* pred = p.taskByUid(l.predecessorUid);
        // A predecessor with free slack does not drive its successors: deleting
        // one of its links moves no date.
        if (!onlyNonDriving || (pred->freeSlack && *pred->freeSlack > 480)) candidates.push_back(k);
    }
    for (auto _ : state) {
        state.PauseTiming();
        const size_t k = candidates[rng() % candidates.size()];
        const Link removed = p.links[k];
        p.links.erase(p.links.begin() + static_cast<long>(k));
        state.ResumeTiming();
        s.linkRemoved(removed);
        benchmark::DoNotOptimize(s.recalculateReported());  // as the host does: the link was reported
        state.PauseTiming();
        p.links.insert(p.links.begin() + static_cast<long>(k), removed);
        s.linkAdded(removed);
        s.recalculate();
        state.ResumeTiming();
    }
}
void BM_RecalcAfterDeletingAnyLink(benchmark::State& state) { recalcAfterDeletion(state, false); }
void BM_RecalcAfterDeletingNonDrivingLink(benchmark::State& state) { recalcAfterDeletion(state, true); }
BENCHMARK(BM_RecalcAfterDeletingAnyLink)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcAfterDeletingNonDrivingLink)->Unit(benchmark::kMillisecond);

std::vector<std::pair<int, int>> randomPairs() {
    std::mt19937 rng(9);
    std::vector<std::pair<int, int>> pairs;
    const int n = static_cast<int>(network().tasks.size());
    while (pairs.size() < 10000) {
        const int a = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
        const int b = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
        if (a != b) pairs.emplace_back(a, b);
    }
    return pairs;
}

void BM_LoopChecks10k(benchmark::State& state) {
    Project p = network();
    Scheduler s(p);
    s.recalculate();
    const auto pairs = randomPairs();
    int refused = 0;
    for (auto _ : state) {
        refused = 0;
        for (const auto& [a, b] : pairs) refused += s.refuseLink(a, b).has_value();
        benchmark::DoNotOptimize(refused);
    }
    state.counters["refused"] = refused;
}
BENCHMARK(BM_LoopChecks10k)->Unit(benchmark::kMillisecond);

// The naive way: a breadth-first search from the successor over the whole
// network for every check.
void BM_LoopChecks10kNaiveBfs(benchmark::State& state) {
    const Project& p = network();
    const size_t n = p.tasks.size();
    std::vector<std::vector<int>> out(n);
    for (const auto& l : p.links) out[static_cast<size_t>(l.predecessorUid - 1)].push_back(l.successorUid - 1);
    const auto pairs = randomPairs();
    std::vector<char> seen(n);
    std::vector<int> queue(n);
    int refused = 0;
    for (auto _ : state) {
        refused = 0;
        for (const auto& [a, b] : pairs) {
            std::fill(seen.begin(), seen.end(), 0);
            const int target = a - 1;
            size_t head = 0, tail = 0;
            queue[tail++] = b - 1;
            seen[static_cast<size_t>(b - 1)] = 1;
            bool found = false;
            while (head < tail && !found) {
                const int v = queue[head++];
                for (int w : out[static_cast<size_t>(v)]) {
                    if (w == target) found = true;
                    if (!seen[static_cast<size_t>(w)]) {
                        seen[static_cast<size_t>(w)] = 1;
                        queue[tail++] = w;
                    }
                }
            }
            refused += found;
        }
        benchmark::DoNotOptimize(refused);
    }
    state.counters["refused"] = refused;
}
BENCHMARK(BM_LoopChecks10kNaiveBfs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
