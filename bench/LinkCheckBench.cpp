// The reachability question and the trial removal on a generated network of
// 100,000 tasks and 250,000 links, each against its peer in the same run:
//  - 1,000,000 CheckCR calls on random task pairs vs. one breadth-first search
//    per query over the same links (the search runs on the first pairs only, as
//    a million of them take hours; the ratio is per query, the answers are compared);
//  - 1,000 RemoveLink calls on links whose removal moves no date vs. 1,000 full
//    recalculations of the same network.

#include "GenerateSchedule.h"
#include "host/BuiltinHost.h"
#include "redundant/LinkCheck.h"
#include "schedule/DateText.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace nodrava;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

class QuietUi : public host::Ui {
public:
    void showMessage(std::string_view, bool) override {}
    void reportError(std::string_view, std::string_view d, std::string_view p, std::string_view) override {
        throw std::runtime_error(std::string(p) + ": " + std::string(d));
    }
    void doEvents() override {}
};

const schedule::Project& network() {
    static const schedule::Project p = bench::generateSchedule();
    return p;
}

struct OpenHost {
    host::BuiltinApplication app;
    QuietUi ui;
    command::MainState state;
    command::MainContext ctx{app, ui, state, {}};
    OpenHost() {
        auto file = schedule::ProjectFile::createEmpty();
        file->project() = network();
        file->project().reindex();
        app.openProject(std::move(file));
        app.calculateAll();
        app.setCalculation(0);  // the quiet state the commands run in
    }
};

// Row IDs 1..n; successors by row, for the peer.
std::vector<std::vector<int>> successorsByRow(const schedule::Project& p) {
    std::vector<std::vector<int>> out(p.tasks.size() + 1);
    for (const auto& l : p.links) out[static_cast<size_t>(l.predecessorUid)].push_back(l.successorUid);
    return out;
}

// The peer: does `from` reach `to`? A breadth-first search over the whole network.
class BfsPeer {
public:
    explicit BfsPeer(const schedule::Project& p) : out_(successorsByRow(p)), seen_(out_.size()), queue_(out_.size()) {}
    bool reaches(int from, int to) {
        std::fill(seen_.begin(), seen_.end(), 0);
        size_t head = 0, tail = 0;
        queue_[tail++] = from;
        seen_[static_cast<size_t>(from)] = 1;
        while (head < tail) {
            const int v = queue_[head++];
            if (v == to) return true;
            for (int w : out_[static_cast<size_t>(v)])
                if (!seen_[static_cast<size_t>(w)]) {
                    seen_[static_cast<size_t>(w)] = 1;
                    queue_[tail++] = w;
                }
        }
        return false;
    }

private:
    std::vector<std::vector<int>> out_;
    std::vector<char> seen_;
    std::vector<int> queue_;
};

void BM_CheckCRMillionRandomPairs(benchmark::State& state) {
    constexpr int kQueries = 1000000, kPeerQueries = 1000;
    OpenHost h;
    host::HostProject& p = *h.app.activeProject();
    const int n = static_cast<int>(p.taskCount());
    std::mt19937 rng(11);
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(kQueries);
    while (static_cast<int>(pairs.size()) < kQueries) {
        const int a = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
        const int b = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
        if (a != b) pairs.emplace_back(a, b);
    }
    std::vector<char> answers(pairs.size());
    double ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (size_t k = 0; k < pairs.size(); ++k)
            answers[k] = redundant::CheckCR(h.ctx, *p.taskById(pairs[k].first), *p.taskById(pairs[k].second));
        ours = seconds(t0, Clock::now());
        state.SetIterationTime(ours);
    }
    BfsPeer peer(network());
    const auto t0 = Clock::now();
    for (int k = 0; k < kPeerQueries; ++k)
        if (peer.reaches(pairs[static_cast<size_t>(k)].first, pairs[static_cast<size_t>(k)].second) !=
            bool(answers[static_cast<size_t>(k)]))
            throw std::runtime_error("CheckCR and the search differ on pair " + std::to_string(k));
    const double peerPerQuery = seconds(t0, Clock::now()) / kPeerQueries;
    long reached = 0;
    for (char a : answers) reached += a;
    state.counters["reached"] = static_cast<double>(reached);
    state.counters["us_per_CheckCR"] = ours / kQueries * 1e6;
    state.counters["us_per_bfs"] = peerPerQuery * 1e6;
    state.counters["times_faster_than_bfs"] = peerPerQuery / (ours / kQueries);
}
BENCHMARK(BM_CheckCRMillionRandomPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RemoveLinkMovingNothing(benchmark::State& state) {
    constexpr int kCalls = 1000;
    OpenHost h;
    host::HostProject& p = *h.app.activeProject();
    // Links out of tasks with more than a day of free slack drive nothing.
    const schedule::Project& model = *h.app.model();
    std::vector<std::pair<int, int>> candidates;
    for (const auto& l : model.links) {
        const schedule::Task* pred = model.taskByUid(l.predecessorUid);
        if (pred->freeSlack && *pred->freeSlack > 960 && l.type == schedule::LinkType::FS && l.linkLag == 0)
            candidates.emplace_back(l.predecessorUid, l.successorUid);
    }
    std::mt19937 rng(5);
    std::shuffle(candidates.begin(), candidates.end(), rng);
    candidates.resize(kCalls);
    long kept = 0;
    double ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (auto [from, to] : candidates) kept += redundant::RemoveLink(h.ctx, *p.taskById(from), *p.taskById(to));
        ours = seconds(t0, Clock::now());
        state.SetIterationTime(ours);
    }
    // The peer: the same number of full recalculations.
    schedule::Project copy = network();
    schedule::Scheduler s(copy);
    s.recalculate();
    const auto t0 = Clock::now();
    for (int k = 0; k < kCalls; ++k) {
        s.tasksChanged();
        benchmark::DoNotOptimize(s.recalculate());
    }
    const double full = seconds(t0, Clock::now());
    state.counters["removed"] = static_cast<double>(kept);
    state.counters["ms_per_RemoveLink"] = ours / kCalls * 1e3;
    state.counters["ms_per_full_recalc"] = full / kCalls * 1e3;
    state.counters["times_faster_than_full"] = full / ours;
}
BENCHMARK(BM_RemoveLinkMovingNothing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
