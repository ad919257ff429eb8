// Recalculates every real schedule of the shared sample set and compares the
// results with the values the planning tool that saved them stored. The floor
// below is the level reached; it may only rise.

#include "schedule/CpmCompare.h"
#include "schedule/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <iostream>

using namespace nodrava::schedule;

namespace {

struct Totals {
    int compared = 0, matched = 0;
};

TEST(SchedulerCorpusTest, RecalculatedValuesMatchTheStoredOnes) {
    const std::filesystem::path dir = std::filesystem::path(NODRAVA_SHARED_DIR) / "data" / "mspdi";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    const char* fields[] = {"Start", "Finish", "EarlyStart", "EarlyFinish", "LateStart", "LateFinish", "TotalSlack",
                            "FreeSlack"};
    std::map<std::string, Totals> totals;
    for (const auto& path : files) {
        auto file = ProjectFile::load(path.string());
        const CompareResult r = recalculateAndCompare(file->project());
        EXPECT_TRUE(r.report.loops.empty()) << path.filename();
        std::cout << path.filename().string() << ":";
        for (const char* f : fields) {
            const FieldComparison* c = r.field(f);
            ASSERT_NE(c, nullptr);
            totals[f].compared += c->compared;
            totals[f].matched += c->matched;
            if (c->matched != c->compared) std::cout << " " << f << " " << c->matched << "/" << c->compared;
        }
        std::cout << "\n";
    }
    for (const char* f : fields)
        std::cout << f << ": " << totals[f].matched << " of " << totals[f].compared << " match\n";

    // Reached so far; the rest are tasks driven by resource assignments and
    // split work (which the engine does not model) and files whose stored late
    // dates are older than their last change.
    const std::pair<const char*, int> floor[] = {
        {"Start", 448},     {"Finish", 429},     {"EarlyStart", 448}, {"EarlyFinish", 429},
        {"LateStart", 414}, {"LateFinish", 406}, {"TotalSlack", 407}, {"FreeSlack", 414},
    };
    for (const auto& [f, n] : floor) EXPECT_GE(totals[f].matched, n) << f;
}

}  // namespace
