// Project XML load and save against a plain pugixml parse and save of the same
// file, in the same run: the file layer's overhead is the ratio of the two.

#include "GenerateSchedule.h"
#include "WriteProjectXml.h"

#include "schedule/ProjectFile.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <unistd.h>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using nodrava::schedule::ProjectFile;

struct Files {
    fs::path dir, input, output;
    Files() {
        std::string t = (fs::temp_directory_path() / "nodrava-bench-XXXXXX").string();
        dir = mkdtemp(t.data());
        input = dir / "generated.xml";
        output = dir / "saved.xml";
        auto project = nodrava::bench::generateSchedule({});  // 100,000 tasks, 250,000 links
        nodrava::bench::addStoredValues(project);
        nodrava::bench::writeProjectXml(project, input.string());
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

void BM_PlainPugixmlParse(benchmark::State& state) {
    const auto& f = files();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(f.input.c_str()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(f.input)));
}

void BM_ProjectFileLoad(benchmark::State& state) {
    const auto& f = files();
    for (auto _ : state) {
        auto file = ProjectFile::load(f.input.string());
        benchmark::DoNotOptimize(file->project().tasks.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(f.input)));
}

void BM_PlainPugixmlSave(benchmark::State& state) {
    const auto& f = files();
    pugi::xml_document doc;
    doc.load_file(f.input.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(doc.save_file(f.output.c_str(), "\t", pugi::format_indent));
}

void BM_ProjectFileSave(benchmark::State& state) {
    const auto& f = files();
    auto file = ProjectFile::load(f.input.string());
    for (auto _ : state) file->save(f.output.string());
}

}  // namespace

BENCHMARK(BM_PlainPugixmlParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ProjectFileLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainPugixmlSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ProjectFileSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
