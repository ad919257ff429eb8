// Whole commands on a generated schedule of 100,000 tasks and 250,000 links,
// each against its yardstick in the same benchmark, the two run in turn so the
// ratio holds while the machine's speed drifts. Every command and every peer is
// a fresh process (the allocator's state and the kernel's page faults count).
// The ratios are the counters:
//  - info_vs_pugixml_load: `nodrava-cli info` against a bare pugixml load_file;
//  - trace_vs_save: a plain trace of 50 events spread over the whole network,
//    the last row among them, against `nodrava-cli save` of the same file;
//  - peak_vs_pugixml: the peak memory of `nodrava-cli trace --total-slack`
//    (20 events) against that of the bare pugixml document;
//  - save_vs_pugixml_save (in process): the save after every date and the
//    trace fields of every task changed, against pugixml's own save of the
//    document it loaded, synced to disk as our save is.

#include "GenerateSchedule.h"
#include "WriteProjectXml.h"

#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace nodrava;
using Clock = std::chrono::steady_clock;

constexpr int kTasks = 100000;

struct Files {
    fs::path dir, input, output;
    std::vector<std::string> traceRows;  // --row ID=CODE for 50 events
    Files() {
        std::string t = (fs::temp_directory_path() / "nodrava-command-bench-XXXXXX").string();
        dir = mkdtemp(t.data());
        input = dir / "generated.xml";
        output = dir / "saved.xml";
        bench::GeneratedShape shape;
        shape.tasks = kTasks;
        auto project = bench::generateSchedule(shape);
        bench::addStoredValues(project);
        // 20 major events with their target dates, spread over the network up to its last row.
        const schedule::FieldId ending = schedule::findField("Text5")->id, target = schedule::findField("Date1")->id;
        for (int k = 1; k <= 20; ++k) {
            schedule::Task& e = project.tasks[static_cast<size_t>(kTasks * k / 20 - 1)];
            e.setCustomValue(ending, "E" + std::to_string(k));
            e.setCustomValue(target, schedule::formatIsoDateTime(*e.finish));
        }
        for (int k = 1; k <= 50; ++k) traceRows.push_back(std::to_string(kTasks * k / 50) + "=T" + std::to_string(k));
        bench::writeProjectXml(project, input.string());
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const Files& files() {
    static const Files f;
    return f;
}

struct Run {
    double seconds;
    long peakKiB;
};

// Runs a program to its end with its output thrown away; its wall time and peak memory.
Run run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " " + args[1] + " failed");
    return {seconds, usage.ru_maxrss};
}

// Runs A and B in turn each iteration; the time shown is A's, the ratio is A's over B's.
void paired(benchmark::State& state, const std::vector<std::string>& a, const std::vector<std::string>& b) {
    double sumA = 0, sumB = 0;
    long peakA = 0, peakB = 0;
    for (auto _ : state) {
        const Run ra = run(a);
        const Run rb = run(b);
        sumA += ra.seconds;
        sumB += rb.seconds;
        peakA = std::max(peakA, ra.peakKiB);
        peakB = std::max(peakB, rb.peakKiB);
        state.SetIterationTime(ra.seconds);
    }
    state.counters["ratio"] = sumA / sumB;
    state.counters["peak_MiB"] = static_cast<double>(peakA) / 1024.0;
    state.counters["peer_peak_MiB"] = static_cast<double>(peakB) / 1024.0;
    state.counters["peak_ratio"] = static_cast<double>(peakA) / static_cast<double>(peakB);
}

void BM_InfoVsPugixmlLoad(benchmark::State& state) {
    const auto& f = files();
    paired(state, {NODRAVA_CLI, "info", f.input.string()}, {PUGIXML_PEER, f.input.string()});
}

void BM_PlainTraceVsSave(benchmark::State& state) {
    const auto& f = files();
    std::vector<std::string> trace = {NODRAVA_CLI, "trace", f.input.string(), "--trace-field", "Text2"};
    for (const auto& r : f.traceRows) {
        trace.push_back("--row");
        trace.push_back(r);
    }
    trace.push_back("-o");
    trace.push_back(f.output.string());
    paired(state, trace, {NODRAVA_CLI, "save", f.input.string(), "-o", f.output.string()});
}

void BM_TotalSlackPeakVsPugixmlDocument(benchmark::State& state) {
    const auto& f = files();
    paired(state,
           {NODRAVA_CLI, "trace", f.input.string(), "--retrieve", "--total-slack", "--ending-field", "Text5",
            "--trace-field", "Text2", "--duration-field", "Text4", "--target-date-field", "Date1", "--secondary-field",
            "Text3", "-o", f.output.string()},
           {PUGIXML_PEER, f.input.string()});
}

// What a total slack trace leaves to save: every date moved, the three fields written.
void changeEveryTask(schedule::Project& p) {
    const schedule::FieldId text2 = schedule::findField("Text2")->id, text3 = schedule::findField("Text3")->id,
                            text4 = schedule::findField("Text4")->id;
    for (schedule::Task& t : p.tasks) {
        for (schedule::OptDate* d : {&t.start, &t.finish, &t.earlyStart, &t.earlyFinish, &t.lateStart, &t.lateFinish})
            if (*d) **d += 24 * 60;
        if (t.totalSlack) *t.totalSlack += 480;
        t.setCustomValue(text2, "E" + std::to_string(t.uid % 20));
        t.setCustomValue(text3, "E" + std::to_string(t.uid % 20));
        t.setCustomValue(text4, std::to_string(t.uid % 7 - 3));
    }
}

void BM_SaveAfterTotalSlackVsPugixmlSave(benchmark::State& state) {
    const auto& f = files();
    double ours = 0, peer = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto file = schedule::ProjectFile::load(f.input.string());
        changeEveryTask(file->project());
        state.ResumeTiming();
        auto a = Clock::now();
        file->save(f.output.string());
        ours += std::chrono::duration<double>(Clock::now() - a).count();
        state.PauseTiming();
        file.reset();
        pugi::xml_document doc;
        doc.load_file(f.input.c_str());
        a = Clock::now();
        // As durable as our save, which syncs the file before it replaces the old one.
        FILE* out = std::fopen(f.output.c_str(), "wb");
        pugi::xml_writer_file writer(out);
        doc.save(writer, "\t", pugi::format_indent);
        std::fflush(out);
        ::fsync(fileno(out));
        std::fclose(out);
        peer += std::chrono::duration<double>(Clock::now() - a).count();
        state.ResumeTiming();
    }
    state.counters["ratio"] = ours / peer;
}

}  // namespace

BENCHMARK(BM_InfoVsPugixmlLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainTraceVsSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TotalSlackPeakVsPugixmlDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SaveAfterTotalSlackVsPugixmlSave)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
