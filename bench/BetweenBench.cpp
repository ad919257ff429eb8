// Trace between two tasks far apart on a generated network of 100,000 tasks and
// 250,000 links, headless, against networkx's descendants(start) & ancestors(end)
// in a fresh Python process (timing only its reachability); the marked tasks
// are compared with the peer's.

#include "GenerateSchedule.h"
#include "between/TraceBetween.h"
#include "host/BuiltinHost.h"
#include "schedule/ProjectFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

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

void BM_TraceBetweenFarApart(benchmark::State& state) {
    host::BuiltinApplication app;
    auto file = schedule::ProjectFile::createEmpty();
    file->project() = bench::generateSchedule();
    file->project().reindex();
    const schedule::Project& p = file->project();
    const std::string edges = std::filesystem::temp_directory_path().string() + "/between_bench_edges." +
                              std::to_string(getpid());
    {
        std::ofstream e(edges);
        for (const auto& l : p.links) e << l.predecessorUid << ' ' << l.successorUid << '\n';  // UID = ID here
    }
    app.openProject(std::move(file));
    app.calculateAll();
    QuietUi ui;
    command::MainState st;
    st.TraceFieldName = "Text1";
    command::MainContext ctx{app, ui, st, {}};
    // Far apart, and not at the very ends of the rows.
    const long start = 2500, end = 97500;
    st.startID = std::to_string(start);
    st.endID = std::to_string(end);
    const PeerResult peer = runPeer(edges, start, end);
    std::remove(edges.c_str());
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

}  // namespace

BENCHMARK_MAIN();
