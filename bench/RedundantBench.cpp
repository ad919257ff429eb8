// The redundant link report on a generated network of 100,000 tasks and
// 250,000 links, each measured against its peer in the same run; the ratios are
// printed as counters:
//  - the full report (the walk over every predecessor pair, asking the host
//    whether one predecessor reaches another), against the graph library's
//    transitive_reduction of the same network, run in a fresh process, and
//    against a blocked-bitset reduction written here as the practical limit;
//    the links each finds are compared;
//  - the full report with removal on against the same report without;
//  - the peak memory of the full report against the memory of the loaded schedule.
// The workbook is written in every run of ours: the peers only compute.

#include "GenerateSchedule.h"
#include "host/BuiltinHost.h"
#include "redundant/RedundantLinkReport.h"
#include "schedule/ProjectFile.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/transitive_reduction.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace nodrava;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int kTasks = 100000;
constexpr int kLinks = 250000;

class QuietUi : public host::Ui {
public:
    void showMessage(std::string_view, bool) override {}
    void reportError(std::string_view, std::string_view d, std::string_view p, std::string_view) override {
        throw std::runtime_error(std::string(p) + ": " + std::string(d));
    }
    void doEvents() override {}
};

// The network as rows 0..n-1 with links between them (predecessor first).
struct Edges {
    int n = 0;
    std::vector<std::pair<int, int>> links;
};

std::unique_ptr<schedule::ProjectFile> generated() {
    bench::GeneratedShape shape;
    shape.tasks = kTasks;
    shape.links = kLinks;
    auto file = schedule::ProjectFile::createEmpty();
    file->project() = bench::generateSchedule(shape);
    file->project().reindex();
    return file;
}

Edges edgesOf(const schedule::Project& p) {
    Edges e;
    std::map<int, int> rowOf;
    for (const auto& t : p.tasks) rowOf[t.uid] = e.n++;
    for (const auto& l : p.links) e.links.emplace_back(rowOf[l.predecessorUid], rowOf[l.successorUid]);
    return e;
}

// One report run of ours on a freshly opened copy of the network.
struct OurRun {
    double seconds = 0;
    long found = 0, removed = 0;
    long pairs = 0;  // predecessor pairs looked at (each shows its status text)
};
OurRun runReport(bool remove) {
    host::BuiltinApplication app;
    app.openProject(generated());
    app.calculateAll();
    QuietUi ui;
    command::MainState state;
    state.TraceFieldName = "Text1";
    state.RemoveLinksChecked = remove;
    command::MainContext c{app, ui, state, {}};
    redundant::RedundantLinkRun run;
    run.verifyTraceField = [](command::MainContext&) { return true; };
    const auto dir = std::filesystem::temp_directory_path();
    run.workbook.path = (dir / ("redundant_bench." + std::to_string(getpid()) + ".xls")).string();
    bool limited = false;
    OurRun r;
    app.addListener([&](host::HostChange change) {
        if (change != host::HostChange::StatusBar) return;
        const std::string text = app.statusBar();
        if (!text.empty() && text.back() == ')') ++r.pairs;
    });
    const auto t0 = Clock::now();
    redundant::RedundantLinkReport(c, limited, run);
    r.seconds = seconds(t0, Clock::now());
    r.found = state.RedundantLinkCount;
    for (const auto& row : state.RedundantLinkTable) r.removed += row.removed == true;
    std::filesystem::remove(run.workbook.path);
    return r;
}

// Links A->T of the network that another path implies: A reaches another
// predecessor of T. Reachability in blocks of 4,096 target rows at a time, one
// bitset per row, swept against the links (which all point to later rows).
long blockedBitsetRedundant(const Edges& e) {
    constexpr int kBlock = 4096, kWords = kBlock / 64;
    std::vector<std::vector<int>> succ(e.n), pred(e.n);
    for (auto [a, b] : e.links) {
        succ[a].push_back(b);
        pred[b].push_back(a);
    }
    std::vector<std::uint64_t> reach(static_cast<size_t>(e.n) * kWords);
    std::vector<char> redundant(e.links.size(), 0);
    std::map<std::pair<int, int>, size_t> linkIndex;
    for (size_t k = 0; k < e.links.size(); ++k) linkIndex[e.links[k]] = k;
    for (int lo = 0; lo < e.n; lo += kBlock) {
        const int hi = std::min(e.n, lo + kBlock);
        std::fill(reach.begin(), reach.begin() + static_cast<std::ptrdiff_t>(hi) * kWords, 0);
        // A row at or after hi reaches nothing in the block.
        for (int v = hi - 1; v >= 0; --v) {
            std::uint64_t* rv = &reach[static_cast<size_t>(v) * kWords];
            for (int w : succ[v]) {
                if (w >= hi) continue;
                const std::uint64_t* rw = &reach[static_cast<size_t>(w) * kWords];
                for (int k = 0; k < kWords; ++k) rv[k] |= rw[k];
                if (w >= lo) rv[(w - lo) / 64] |= std::uint64_t(1) << ((w - lo) % 64);
            }
        }
        for (int t = lo; t < e.n; ++t)
            for (int a : pred[t])
                for (int b : pred[t]) {
                    if (b == a || b < lo || b >= hi) continue;
                    if (reach[static_cast<size_t>(a) * kWords + (b - lo) / 64] >> ((b - lo) % 64) & 1) {
                        redundant[linkIndex[{a, t}]] = 1;
                        break;
                    }
                }
    }
    return std::count(redundant.begin(), redundant.end(), 1);
}

// The graph library's transitive reduction in a child process: its seconds,
// and how many links it leaves out.
struct PeerRun {
    double seconds = 0;
    long redundant = 0;
};
PeerRun graphLibraryInChild(const Edges& e) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
        const auto t0 = Clock::now();
        Graph g(e.n);
        for (auto [a, b] : e.links) boost::add_edge(a, b, g);
        Graph tr;
        std::vector<Graph::vertex_descriptor> g_to_tr(e.n);
        boost::transitive_reduction(
            g, tr, boost::make_iterator_property_map(g_to_tr.begin(), boost::get(boost::vertex_index, g)),
            boost::get(boost::vertex_index, g));
        PeerRun r;
        r.seconds = seconds(t0, Clock::now());
        r.redundant = static_cast<long>(e.links.size()) - static_cast<long>(boost::num_edges(tr));
        if (write(fds[1], &r, sizeof r) != sizeof r) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    PeerRun r;
    const bool got = read(fds[0], &r, sizeof r) == sizeof r;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got) throw std::runtime_error("the graph library's run failed");
    return r;
}

long rssKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

void BM_FullReportAgainstTransitiveReduction(benchmark::State& st) {
    Edges edges;
    {
        auto file = generated();
        edges = edgesOf(file->project());
    }
    for (auto _ : st) {
        const PeerRun peer = graphLibraryInChild(edges);
        const auto t0 = Clock::now();
        const long bitset = blockedBitsetRedundant(edges);
        const double bitsetSeconds = seconds(t0, Clock::now());
        const OurRun ours = runReport(false);
        if (ours.found != bitset || peer.redundant != bitset)
            st.SkipWithError(("the links found differ: ours " + std::to_string(ours.found) + ", bitset " +
                              std::to_string(bitset) + ", graph library " + std::to_string(peer.redundant))
                                 .c_str());
        st.SetIterationTime(ours.seconds);
        st.counters["links_found"] = static_cast<double>(ours.found);
        st.counters["pairs_per_s"] = static_cast<double>(ours.pairs) / ours.seconds;
        st.counters["ours_s"] = ours.seconds;
        st.counters["graph_library_s"] = peer.seconds;
        st.counters["bitset_s"] = bitsetSeconds;
        st.counters["faster_than_graph_library_x"] = peer.seconds / ours.seconds;
        st.counters["ours_over_bitset_x"] = ours.seconds / bitsetSeconds;
    }
}
BENCHMARK(BM_FullReportAgainstTransitiveReduction)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_FullReportWithRemovalAgainstWithout(benchmark::State& st) {
    for (auto _ : st) {
        const OurRun without = runReport(false);
        const OurRun with = runReport(true);
        st.SetIterationTime(with.seconds);
        st.counters["links_found"] = static_cast<double>(with.found);
        st.counters["links_removed"] = static_cast<double>(with.removed);
        st.counters["with_removal_over_without_x"] = with.seconds / without.seconds;
    }
}
BENCHMARK(BM_FullReportWithRemovalAgainstWithout)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Memory: the loaded schedule's share of the process, against the peak the
// full report adds on top of it. Measured in a child so that nothing run
// before counts.
void BM_FullReportMemory(benchmark::State& st) {
    for (auto _ : st) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const long before = rssKiB("VmRSS:");
            host::BuiltinApplication app;
            app.openProject(generated());
            app.calculateAll();
            const long loaded = rssKiB("VmRSS:") - before;
            std::ofstream("/proc/self/clear_refs") << "5";  // peak back to the current size
            QuietUi ui;
            command::MainState state;
            state.TraceFieldName = "Text1";
            command::MainContext c{app, ui, state, {}};
            redundant::RedundantLinkRun run;
            run.verifyTraceField = [](command::MainContext&) { return true; };
            run.workbook.path =
                (std::filesystem::temp_directory_path() / ("redundant_bench_mem." + std::to_string(getpid()) + ".xls"))
                    .string();
            bool limited = false;
            redundant::RedundantLinkReport(c, limited, run);
            std::filesystem::remove(run.workbook.path);
            const long peak = rssKiB("VmHWM:") - before;
            const long out[2] = {loaded, peak};
            if (write(fds[1], out, sizeof out) != sizeof out) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        long in[2] = {0, 0};
        const bool got = read(fds[0], in, sizeof in) == sizeof in;
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got) {
            st.SkipWithError("the measuring child failed");
            break;
        }
        st.counters["schedule_MiB"] = in[0] / 1024.0;
        st.counters["peak_MiB"] = in[1] / 1024.0;
        st.counters["peak_over_schedule_x"] = static_cast<double>(in[1]) / static_cast<double>(in[0]);
    }
}
BENCHMARK(BM_FullReportMemory)->Iterations(1)->Unit(benchmark::kSecond);

// The report's workbook of 10,000 links, through the report's own path (status
// text per row, sort, fit, save), on a saved schedule of three tasks.
void BM_WorkbookOf10000Links(benchmark::State& st) {
    const auto dir = std::filesystem::temp_directory_path() / ("redundant_bench_book." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    host::BuiltinApplication app;
    app.newProject();
    app.saveFile((dir / "plan.xml").string());
    QuietUi ui;
    command::MainState state;
    state.RemoveLinksChecked = true;
    for (long k = 0; k < 10000; ++k)
        state.RedundantLinkTable.push_back({(k * 7919) % 10000 + 1, k + 1, "Predecessor task " + std::to_string(k),
                                            k + 2, k + 2, "Successor task " + std::to_string(k), k % 3 != 0});
    state.RedundantLinkCount = 10000;
    command::MainContext c{app, ui, state, {}};
    for (auto _ : st) {
        if (!redundant::Output_To_Excel(c, {})) st.SkipWithError("no workbook written");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WorkbookOf10000Links)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
