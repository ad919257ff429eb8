// A workbook laid out as the redundant-link report writes it, 10,000 link rows
// of 8 columns in the order the analysis finds them (not sorted): the whole
// report (cells, formats, sort, fitted widths, file on disk), and its two halves,
// building the sheet and saving a built one. The whole report also on a full
// sheet of 65,535 rows, to show how it grows.

#include "xls/Workbook.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

using namespace nodrava::xls;

namespace {

constexpr int kMostRows = 65535;

struct Link {
    int fromId, toId;
    std::string fromName, toName;
    bool removed;
};

const std::vector<Link>& links() {
    static const std::vector<Link> rows = [] {
        const char* words[] = {"Pour",     "slab",  "level", "Install",  "façade", "panels",   "Cure",      "Inspect",
                               "Übergabe", "north", "wing",  "formwork", "MEP",    "rough-in", "Commission"};
        std::mt19937 rng(11);
        std::vector<Link> out;
        auto name = [&](int id) {
            std::string n = "T";
            n += std::to_string(id);
            const int count = 2 + static_cast<int>(rng() % 6);
            for (int k = 0; k < count; ++k) {
                n += ' ';
                n += words[rng() % std::size(words)];
            }
            return n;
        };
        for (int i = 0; i < kMostRows; ++i) {
            const int to = 2 + static_cast<int>(rng() % 100000);
            const int from = 1 + static_cast<int>(rng() % (to - 1));
            out.push_back({from, to, name(from), name(to), rng() % 2 == 0});
        }
        return out;
    }();
    return rows;
}

void buildReport(Workbook& book, int rows = 10000) {
    Sheet& s = book.addSheet("Redundant Links");
    const char* headers[] = {"From ID", "From UID", "From Name", nullptr, "To ID", "To UID", "To Name", "Link Removed"};
    for (int c = 0; c < 8; ++c)
        if (headers[c]) s.setText(0, c, headers[c]);
    s.setBorders(Range::columns(0, 7), kAllLines);
    s.setFill(Range(0, 0, 0, 2), 6);
    s.setBold(Range(0, 0, 0, 2), true);
    s.setFill(Range(0, 4, 0, 7), 6);
    s.setBold(Range(0, 4, 0, 7), true);
    s.freezePanes(1, 0);
    for (int r = 1; r <= rows; ++r) {
        const Link& l = links()[r - 1];
        s.setNumber(r, 0, l.fromId);
        s.setNumber(r, 1, l.fromId + 1000);
        s.setText(r, 2, l.fromName);
        s.setText(r, 3, " ");
        s.setNumber(r, 4, l.toId);
        s.setNumber(r, 5, l.toId + 1000);
        s.setText(r, 6, l.toName);
        s.setBoolean(r, 7, l.removed);
    }
    s.sort(Range::all(), 0, 4, true);
    s.autoFitColumns();
    s.select(1, 0);
}

std::string target() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("nodrava-bench-" + std::to_string(::getpid()) + ".xls")).string();
    return path;
}

void BM_ReportWorkbook_BuildAndSave(benchmark::State& state) {
    for (auto _ : state) {
        Workbook book;
        buildReport(book, static_cast<int>(state.range(0)));
        book.save(target());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target()));
}
BENCHMARK(BM_ReportWorkbook_BuildAndSave)->Arg(10000)->Arg(kMostRows)->Unit(benchmark::kMillisecond);

void BM_ReportWorkbook_BuildOnly(benchmark::State& state) {
    for (auto _ : state) {
        Workbook book;
        buildReport(book);
        benchmark::DoNotOptimize(book);
    }
}
BENCHMARK(BM_ReportWorkbook_BuildOnly)->Unit(benchmark::kMillisecond);

void BM_ReportWorkbook_SaveOnly(benchmark::State& state) {
    Workbook book;
    buildReport(book);
    for (auto _ : state) book.save(target());
}
BENCHMARK(BM_ReportWorkbook_SaveOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(target());
    return 0;
}
