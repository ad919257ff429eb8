// Trace between two tasks far apart on a generated network of 100,000 tasks and
// 250,000 links, headless, against networkx's descendants(start) & ancestors(end)
// in a fresh Python process (timing only its reachability); the marked tasks
// are compared with the peer's. The whole command does more than the peer (it
// empties the field, writes the marks, filters and sorts the view), so a second
// benchmark times the same question alone through the host: the tasks the start
// reaches (CheckCRAll), then the walk back from the end over them.

#include "GenerateSchedule.h"
#include "between/TraceBetween.h"
#include "host/BuiltinHost.h"
#include "redundant/LinkCheck.h"
#include "schedule/ProjectFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace nodrava;

namespace {

using Clock = std::chrono::steady_clock;

class QuietUi : public host::Ui {
public:
    void showMessage(std::string_view text, bool) override { last = std::string(text); }
    void reportError(std::string_view, std::string_view d, std::string_view p, std::string_view) override {
        throw std::runtime_error(std::string(p) + ": " + std::string(d));
    }
    void doEvents() override {}
    std::string last;
};

struct PeerResult {
    double seconds = 0;
    std::set<long> between;
};

PeerResult runPeer(const std::string& edges, long start, long end) {
    const std::string cmd = std::string("python3 '") + BETWEEN_PEER_SCRIPT + "' '" + edges + "' " +
                            std::to_string(start) + " " + std::to_string(end);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("cannot start the networkx peer");
    std::string out;
    char buf[65536];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    if (pclose(p) != 0) throw std::runtime_error("the networkx peer failed (python3-networkx installed?)");
    std::istringstream in(out);
    PeerResult r;
    in >> r.seconds;
    long id;
    while (in >> id) r.between.insert(id);
    return r;
}

// The generated schedule opened in the host, its edges handed to the peer.
struct Network {
    host::BuiltinApplication app;
    PeerResult peer;
};

constexpr long kStart = 2500, kEnd = 97500;  // far apart, and not at the very ends of the rows

void openNetwork(Network& n) {
    host::BuiltinApplication& app = n.app;
    auto file = schedule::ProjectFile::createEmpty();
    file->project() = bench::generateSchedule();
    file->project().reindex();
    const schedule::Project& p = file->project();
    const std::string edges =
        std::filesystem::temp_directory_path().string() + "/between_bench_edges." + std::to_string(getpid());
    {
        std::ofstream e(edges);
        for (const auto& l : p.links) e << l.predecessorUid << ' ' << l.successorUid << '\n';  // UID = ID here
    }
    // The peer first: each side then answers right after building its own
    // network, as a planner asks once the schedule is open (the peer's run
    // would otherwise empty the caches between our open and our trace).
    n.peer = runPeer(edges, kStart, kEnd);
    std::remove(edges.c_str());
    app.openProject(std::move(file));
    app.calculateAll();
}

void BM_TraceBetweenFarApart(benchmark::State& state) {
    Network n;
    openNetwork(n);
    host::BuiltinApplication& app = n.app;
    const PeerResult& peer = n.peer;
    QuietUi ui;
    command::MainState st;
    st.TraceFieldName = "Text1";
    command::MainContext ctx{app, ui, st, {}};
    st.startID = std::to_string(kStart);
    st.endID = std::to_string(kEnd);
    double ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        between::btnTraceBetween_Click(ctx);
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        ours += t;
    }
    if (ui.last != "Process Complete") throw std::runtime_error("the run did not complete: " + ui.last);
    const schedule::FieldId text1 = app.fieldNameToFieldConstant("Text1");
    std::set<long> marked;
    for (host::HostTask* t : app.activeProject()->tasks())
        if (t && t->getField(text1) == "Trace") marked.insert(t->id());
    if (marked != peer.between) throw std::runtime_error("trace between and networkx differ");
    state.counters["marked"] = static_cast<double>(marked.size());
    state.counters["networkx_s"] = peer.seconds;
    state.counters["times_faster_than_networkx"] = peer.seconds / (ours / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TraceBetweenFarApart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// descendants(start) & ancestors(end) and nothing else, through the host as
// trace between asks it: the start's reachable set at once, then the tasks it
// holds walked back from the end.
void BM_ReachableBetweenFarApart(benchmark::State& state) {
    Network n;
    openNetwork(n);
    QuietUi ui;
    command::MainState st;
    command::MainContext ctx{n.app, ui, st, {}};
    host::HostTask& start = ctx.task(kStart);
    host::HostTask& end = ctx.task(kEnd);
    const long rows = ctx.project().taskCount();
    std::vector<long> between, level, next, predecessors;
    std::vector<size_t> ends;
    double ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const auto after = redundant::CheckCRAll(ctx, start);
        if (!after) throw std::runtime_error("the host gave no reachable set");
        host::TaskIdSet seen(rows);
        between.assign(1, end.id());
        level = between;
        seen.insert(kEnd);
        while (!level.empty()) {
            ctx.project().predecessorIdsOfTasks(level, predecessors, ends);
            next.clear();
            for (const long id : predecessors) {
                if (seen.contains(id) || !after->contains(id)) continue;
                seen.insert(id);
                next.push_back(id);
            }
            between.insert(between.end(), next.begin(), next.end());
            level.swap(next);
        }
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        ours += t;
    }
    const std::set<long> found(between.begin(), between.end());
    if (found != n.peer.between) throw std::runtime_error("the reachable set and networkx differ");
    state.counters["between"] = static_cast<double>(found.size());
    state.counters["networkx_s"] = n.peer.seconds;
    state.counters["times_faster_than_networkx"] = n.peer.seconds / (ours / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReachableBetweenFarApart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
