// The trace run on generated networks, each measured against its peer in the
// same run; the ratios are printed as counters:
//  - backward trace of 50 events over 100,000 tasks and 250,000 links, plain and
//    Append, headless, against the same reachability in networkx (a Python
//    script that times its own reachability); the results are compared too;
//  - total slack trace of 20 events over 20,000 tasks against 20 full recalculations;
//  - the plain trace with a real Qt event loop and the host's window showing the
//    status text, against the headless run.

#include "GenerateSchedule.h"
#include "command/ListView.h"
#include "events/TotalSlack.h"
#include "host/BuiltinHost.h"
#include "hostapp/HostWindow.h"
#include "schedule/DateText.h"
#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"
#include "shell/QtUi.h"
#include "trace/TraceList.h"
#include "tracerun/TraceRun.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace nodrava;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Collects notices without showing anything.
class QuietUi : public host::Ui {
public:
    void showMessage(std::string_view text, bool) override { last = std::string(text); }
    void reportError(std::string_view, std::string_view d, std::string_view p, std::string_view) override {
        throw std::runtime_error(std::string(p) + ": " + std::string(d));
    }
    void doEvents() override {}
    std::string last;
};

// The window's notices, with the message window left out so the run never waits.
class LoopUi : public shell::QtUi {
public:
    void showMessage(std::string_view, bool) override {}
    void reportError(std::string_view, std::string_view d, std::string_view p, std::string_view) override {
        throw std::runtime_error(std::string(p) + ": " + std::string(d));
    }
};

struct Network {
    host::BuiltinApplication app;
    std::vector<long> events;
    std::string edgesPath, eventsPath;

    Network(int tasks, int links, int eventCount) {
        bench::GeneratedShape shape;
        shape.tasks = tasks;
        shape.links = links;
        auto file = schedule::ProjectFile::createEmpty();
        file->project() = bench::generateSchedule(shape);
        file->project().reindex();
        app.openProject(std::move(file));
        app.calculateAll();
        // Events spread over the whole network, the last row among them.
        for (int k = 1; k <= eventCount; ++k) events.push_back(static_cast<long>(tasks) * k / eventCount);
    }

    void fillList(command::MainContext& c) {
        command::RowTable rows;
        for (size_t k = 0; k < events.size(); ++k) {
            host::HostTask& t = c.task(events[k]);
            rows.push_back(
                {std::to_string(events[k]), "E" + std::to_string(k + 1), schedule::formatShortDate(t.finish())});
        }
        c.state.lstView.clear();
        command::updateListView(c, rows);
    }

    // The graph and the list, for the peer.
    void writePeerInput(const command::MainState& s) {
        const std::string dir = std::filesystem::temp_directory_path().string();
        edgesPath = dir + "/trace_bench_edges." + std::to_string(getpid());
        eventsPath = dir + "/trace_bench_events." + std::to_string(getpid());
        const schedule::Project& p = *app.model();
        std::map<int, int> idOf;
        for (const auto& t : p.tasks) idOf[t.uid] = t.id;
        std::ofstream e(edgesPath);
        for (const auto& l : p.links) e << idOf[l.predecessorUid] << ' ' << idOf[l.successorUid] << '\n';
        std::ofstream v(eventsPath);
        for (const auto& r : s.lstView) v << r.id << ' ' << r.code << '\n';
    }
    ~Network() {
        if (!edgesPath.empty()) std::remove(edgesPath.c_str());
        if (!eventsPath.empty()) std::remove(eventsPath.c_str());
    }
};

struct PeerResult {
    double seconds = 0;
    std::map<long, std::string> codes;
};

PeerResult runPeer(const Network& n, const char* mode) {
    const std::string cmd =
        std::string("python3 '") + TRACE_PEER_SCRIPT + "' '" + n.edgesPath + "' '" + n.eventsPath + "' " + mode;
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
    std::string code;
    while (in >> id >> code) r.codes[id] = code;
    return r;
}

struct TraceSetup {
    Network net{100000, 250000, 50};
    QuietUi ui;
    command::MainState state;
    command::MainContext ctx{net.app, ui, state, {}};
    TraceSetup() {
        state.TraceFieldName = "Text1";
        trace::optTraceBackward_Click(ctx);
        net.fillList(ctx);
        net.writePeerInput(state);
    }
    void check(const PeerResult& peer) {
        const schedule::FieldId f = net.app.fieldNameToFieldConstant("Text1");
        long written = 0;
        for (host::HostTask* t : net.app.activeProject()->tasks()) {
            const std::string v = t->getField(f);
            if (v.empty()) continue;
            ++written;
            const auto it = peer.codes.find(t->id());
            if (it == peer.codes.end() || it->second != v)
                throw std::runtime_error("trace and networkx differ at task " + std::to_string(t->id()));
        }
        if (written != static_cast<long>(peer.codes.size()))
            throw std::runtime_error("trace and networkx reach different task counts");
    }
};

TraceSetup& traceSetup() {
    static TraceSetup s;
    return s;
}

void traceAgainstPeer(benchmark::State& state, bool append) {
    auto& s = traceSetup();
    s.state.chkAppend = append;
    trace::chkAppend_Click(s.ctx);
    const PeerResult peer = runPeer(s.net, append ? "append" : "plain");
    double ours = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        tracerun::btnTraceOneWay_Click(s.ctx);
        const double t = seconds(a, Clock::now());
        state.SetIterationTime(t);
        ours += t;
    }
    s.check(peer);
    state.counters["networkx_s"] = peer.seconds;
    state.counters["times_faster_than_networkx"] = peer.seconds / (ours / static_cast<double>(state.iterations()));
}

void BM_TraceBackwardPlain(benchmark::State& state) { traceAgainstPeer(state, false); }
void BM_TraceBackwardAppend(benchmark::State& state) { traceAgainstPeer(state, true); }
BENCHMARK(BM_TraceBackwardPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TraceBackwardAppend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Total slack: 20 events with target dates two days before their finish.
void BM_TotalSlackTrace(benchmark::State& state) {
    Network net(20000, 50000, 20);
    QuietUi ui;
    command::MainState st;
    command::MainContext ctx{net.app, ui, st, {}};
    st.EndingFieldName = "Text5";
    st.TraceFieldName = "Text1";
    st.DurationFieldName = "Text2";
    st.SecondaryFieldName = "Text3";
    st.TargetDateFieldName = "Date1";
    const schedule::FieldId ending = net.app.fieldNameToFieldConstant("Text5");
    const schedule::FieldId target = net.app.fieldNameToFieldConstant("Date1");
    for (size_t k = 0; k < net.events.size(); ++k) {
        host::HostTask& t = ctx.task(net.events[k]);
        t.setField(ending, "E" + std::to_string(k + 1));
        t.setField(target, schedule::formatGeneralDate(t.finish() - 2 * 1440));
    }
    trace::optTraceBackward_Click(ctx);
    st.chkTotalSlackTrace = true;
    events::chkTotalSlackTrace_Click(ctx);
    net.fillList(ctx);

    // The peer: 20 full recalculations of the same network.
    schedule::Project copy = *net.app.model();
    copy.reindex();
    schedule::Scheduler scheduler(copy);
    scheduler.recalculate();
    const auto a = Clock::now();
    for (int i = 0; i < 20; ++i) {
        scheduler.tasksChanged();  // each one a full pass, not a check that nothing changed
        scheduler.recalculate();
    }
    const double peer = seconds(a, Clock::now());

    double ours = 0;
    for (auto _ : state) {
        const auto b = Clock::now();
        tracerun::btnTraceOneWay_Click(ctx);
        const double t = seconds(b, Clock::now());
        state.SetIterationTime(t);
        ours += t;
    }
    if (ui.last != "Process Complete") throw std::runtime_error("the slack run did not complete: " + ui.last);
    state.counters["recalc20_s"] = peer;
    state.counters["times_of_20_recalcs"] = (ours / static_cast<double>(state.iterations())) / peer;
}
BENCHMARK(BM_TotalSlackTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain trace with the host's window open and the event loop running once
// per task, against the same run headless.
void BM_TraceUnderEventLoop(benchmark::State& state) {
    auto& s = traceSetup();
    s.state.chkAppend = false;
    trace::chkAppend_Click(s.ctx);
    const auto a = Clock::now();
    tracerun::btnTraceOneWay_Click(s.ctx);
    const double headless = seconds(a, Clock::now());

    hostapp::HostWindow window(s.net.app);
    window.show();
    QApplication::processEvents();
    LoopUi loopUi;
    command::MainContext loop{s.net.app, loopUi, s.state, {}};
    double ours = 0;
    for (auto _ : state) {
        const auto b = Clock::now();
        tracerun::btnTraceOneWay_Click(loop);
        const double t = seconds(b, Clock::now());
        state.SetIterationTime(t);
        ours += t;
    }
    state.counters["headless_s"] = headless;
    state.counters["times_of_headless"] = (ours / static_cast<double>(state.iterations())) / headless;
}
BENCHMARK(BM_TraceUnderEventLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
