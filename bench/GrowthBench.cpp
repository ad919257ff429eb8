// Inputs that grew with the square of their size: each at 1x, 10x and 100x
// (the argument), so the ratios between the rows show linear or n log n
// growth. Time per run, and the heap a loaded schedule holds.

#include "profiles/RegFile.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace nodrava::schedule;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "nodrava-growth-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string task(int uid, const std::string& links = "") {
    return "<Task><UID>" + std::to_string(uid) + "</UID><ID>" + std::to_string(uid) + "</ID><Name>T" +
           std::to_string(uid) +
           "</Name><OutlineLevel>1</OutlineLevel><Duration>PT8H0M0S</Duration>"
           "<DurationFormat>7</DurationFormat>" +
           links + "</Task>\n";
}

std::string link(int pred, long lag = 0) {
    return "<PredecessorLink><PredecessorUID>" + std::to_string(pred) + "</PredecessorUID><Type>1</Type><LinkLag>" +
           std::to_string(lag) + "</LinkLag><LagFormat>7</LagFormat></PredecessorLink>";
}

std::string project(const std::string& tasks, const std::string& exceptions = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
           "<Name>growth</Name><StartDate>2024-01-08T08:00:00</StartDate><CalendarUID>1</CalendarUID>\n"
           "<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><Exceptions>" +
           exceptions + "</Exceptions></Calendar></Calendars>\n<Tasks>\n" + tasks + "</Tasks>\n</Project>\n";
}

fs::path write(const TempDir& d, const std::string& name, const std::string& text) {
    const fs::path p = d.path / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

// 10 x N series of every second day over the whole scheduling range (each
// reaches the occurrence limit), on a small schedule: load and recalculate.
void BM_RecurringExceptions(benchmark::State& state) {
    TempDir d;
    std::string ex;
    for (long i = 0; i < 10 * state.range(0); ++i)
        ex +=
            "<Exception><EnteredByOccurrences>0</EnteredByOccurrences><TimePeriod><FromDate>1900-01-01T00:00:00"
            "</FromDate><ToDate>2199-12-31T23:59:00</ToDate></TimePeriod><Name>S</Name><Type>7</Type><Period>" +
            std::to_string(2 + i % 5) + "</Period><DayWorking>0</DayWorking></Exception>";
    const fs::path p = write(d, "series.xml", project(task(1) + task(2, link(1)), ex));
    std::size_t heap = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto f = ProjectFile::load(p.string());
        heap = mallinfo2().uordblks - before;
        Scheduler(f->project()).recalculate();
    }
    state.counters["heap_MB"] = static_cast<double>(heap) / 1e6;
    state.counters["file_KB"] = static_cast<double>(fs::file_size(p)) / 1e3;
}

// 2,000 x N links into one task: save after every lag changed and as many new
// links again added.
void BM_LinksOfOneTaskWritten(benchmark::State& state) {
    TempDir d;
    const int n = static_cast<int>(2000 * state.range(0));
    std::string tasks = task(1), links;
    for (int i = 0; i < n; ++i) links += link(1, 10 * i);
    tasks += task(2, links);
    const fs::path p = write(d, "links.xml", project(tasks));
    auto f = ProjectFile::load(p.string());
    for (auto& l : f->project().links) l.linkLag += 1;
    const auto kept = f->project().links;
    for (const auto& l : kept) {
        Link more = l;
        more.linkLag += 5;
        f->project().links.push_back(more);
    }
    for (auto _ : state) f->save((d.path / "out.xml").string());
}

// 1,000 x N lagged links out of one task: a full recalculation.
void BM_LaggedLinksOfOneTask(benchmark::State& state) {
    TempDir d;
    const int n = static_cast<int>(1000 * state.range(0));
    std::string tasks = task(1);
    for (int i = 0; i < n; ++i) tasks += task(2 + i, link(1, 4800 * (1 + i % 3)));
    const fs::path p = write(d, "lags.xml", project(tasks));
    auto f = ProjectFile::load(p.string());
    for (auto _ : state) {
        state.PauseTiming();
        Project copy = f->project();
        state.ResumeTiming();
        Scheduler(copy).recalculate();
    }
}

// A chain of 40 x N keys: export as version-5 text. Every key line carries its
// full path, so the text itself grows with the square of the depth: bytes per
// second is the measure to compare.
void BM_RegistryExportDepth(benchmark::State& state) {
    using namespace nodrava::profiles;
    Store store(":memory:");
    std::string path = "Software";
    const long depth = 40 * state.range(0);
    for (long i = 0; i < depth; ++i) path += "\\k" + std::to_string(i);
    store.createAndSetValue(Root::CurrentUser, path, "v", RegType::String, Bytes{'1', 0, 0, 0});
    std::size_t bytes = 0;
    for (auto _ : state) bytes = exportRegText(store, Root::CurrentUser, "Software", RegFormat::Version5).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}

}  // namespace

BENCHMARK(BM_RecurringExceptions)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinksOfOneTaskWritten)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaggedLinksOfOneTask)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryExportDepth)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
