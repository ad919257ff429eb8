// Recalculates every real schedule of the shared sample set and compares the
// results with the values the planning tool that saved them stored. The floor
// at the end is the level reached; it may only rise.

#include "SharedData.h"
#include "schedule/CpmCompare.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>

using namespace nodrava::schedule;

namespace {

struct Totals {
    int compared = 0, matched = 0;
};

// Files whose stored late dates (and so slack) do not come from a full
// recalculation, and why. Their other fields, and every field of every other
// file, must match for every task.
const std::map<std::string, const char*> kExcused = {
    {"durations-msp2007.xml", "late dates saved before the last recalculation"},
    {"links-14tasks-msp2007.xml", "late dates of two subtasks saved before the last recalculation"},
    // No links and no deadlines, yet open tasks store late finishes before the
    // project finish: the late dates (and so the slack) predate the last change.
    {"progress-timephased-msp2007.xml", "late dates saved before the last recalculation"},
};

TEST(SchedulerCorpusTest, RecalculatedValuesMatchTheStoredOnes) {
    SKIP_WITHOUT_SHARED_DATA();
    const std::filesystem::path dir = std::filesystem::path(NODRAVA_SHARED_DIR) / "data" / "mspdi";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    const char* fields[] = {
        "Start",           "Finish",           "EarlyStart",          "EarlyFinish",   "LateStart",
        "LateFinish",      "TotalSlack",       "FreeSlack",           "StartAsStored", "FinishAsStored",
        "ManualTaskStart", "ManualTaskFinish", "ManualTaskTotalSlack"};
    std::map<std::string, Totals> totals;
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        auto file = ProjectFile::load(path.string());
        const CompareResult r = recalculateAndCompare(file->project());
        EXPECT_TRUE(r.report.loops.empty()) << name;
        const bool excused = kExcused.count(name) > 0;
        std::cout << name << ":";
        for (const char* f : fields) {
            const FieldComparison* c = r.field(f);
            ASSERT_NE(c, nullptr);
            totals[f].compared += c->compared;
            totals[f].matched += c->matched;
            if (c->matched != c->compared) std::cout << " " << f << " " << c->matched << "/" << c->compared;
            const std::string field = f;
            const bool late =
                field == "LateStart" || field == "LateFinish" || field == "TotalSlack" || field == "FreeSlack";
            // The slack of tasks scheduled by hand is held to the floor below only.
            if ((!excused || !late) && field != "ManualTaskTotalSlack") {
                EXPECT_EQ(c->matched, c->compared)
                    << name << " " << f << ": " << (c->differences.empty() ? "" : c->differences.front());
            }
        }
        std::cout << (excused ? std::string(" (") + kExcused.at(name) + ")" : std::string()) << "\n";
    }
    for (const char* f : fields)
        std::cout << f << ": " << totals[f].matched << " of " << totals[f].compared << " match\n";

    // Reached so far over all files, the excused ones included.
    const std::pair<const char*, int> floor[] = {
        {"Start", 453},
        {"Finish", 453},
        {"EarlyStart", 453},
        {"EarlyFinish", 453},
        {"LateStart", 437},
        {"LateFinish", 431},
        {"TotalSlack", 431},
        {"FreeSlack", 432},
        {"StartAsStored", 453},
        {"FinishAsStored", 453},
        {"ManualTaskStart", 457},
        {"ManualTaskFinish", 457},
        // Left: the late start of some summaries set by hand (their subtasks'
        // rather than their own start), and tasks set by hand whose
        // start-to-start or start-to-finish successor the planning tool lets
        // leave their late finish at the project finish.
        {"ManualTaskTotalSlack", 448},
    };
    for (const auto& [f, n] : floor) EXPECT_GE(totals[f].matched, n) << f;
}

// What recalc saves is read back as the file's own values: the saved file then
// matches its own recalculation everywhere, even where the planning tool's
// values were not reproduced.
TEST(SchedulerCorpusTest, SavedResultsReadBackAsStoredValues) {
    SKIP_WITHOUT_SHARED_DATA();
    const auto dir = std::filesystem::path(NODRAVA_SHARED_DIR) / "data" / "mspdi";
    const auto out = std::filesystem::temp_directory_path() / "nodrava-scheduler-roundtrip.xml";
    for (const char* name : {"sample-20tasks-summaries-msp2003.xml", "links-4types-lags-snet-msp2010.xml"}) {
        auto file = ProjectFile::load((dir / name).string());
        Scheduler s(file->project());
        s.recalculate();
        file->save(out.string());
        auto again = ProjectFile::load(out.string());
        EXPECT_EQ(again->project().finishDate, file->project().finishDate) << name;
        const CompareResult r = recalculateAndCompare(again->project());
        for (const auto& f : r.fields)
            EXPECT_EQ(f.matched, f.compared)
                << name << " " << f.field << ": " << (f.differences.empty() ? "" : f.differences.front());
    }
    std::filesystem::remove(out);
}

// A split task that moves keeps its split, and the saved file says where its
// pieces went: read back, it schedules the same.
TEST(SchedulerCorpusTest, AMovedSplitTaskIsSavedWithItsPieces) {
    SKIP_WITHOUT_SHARED_DATA();
    const auto dir = std::filesystem::path(NODRAVA_SHARED_DIR) / "data" / "mspdi";
    const auto out = std::filesystem::temp_directory_path() / "nodrava-split-moved.xml";
    auto file = ProjectFile::load((dir / "split-task-msp2007.xml").string());
    Project& p = file->project();
    Task& t = *p.taskByUid(1);  // 10 days of work in two pieces, 3 days apart
    const DateTime was = *t.start;
    t.constraintType = ConstraintType::StartNoEarlierThan;
    t.constraintDate = makeDateTime(2006, 9, 25, 8);  // the Monday after
    Scheduler(p).recalculate();
    EXPECT_EQ(t.start, makeDateTime(2006, 9, 25, 8));
    EXPECT_EQ(t.finish, makeDateTime(2006, 10, 11, 17)) << "13 working days with the split";
    EXPECT_NE(t.start, was);
    file->save(out.string());

    auto again = ProjectFile::load(out.string());
    std::filesystem::remove(out);
    Project& q = again->project();
    const Assignment* a = nullptr;
    for (const auto& x : q.assignments)
        if (x.taskUid == 1) a = &x;
    ASSERT_NE(a, nullptr);
    ASSERT_FALSE(a->remainingByTime.empty());
    EXPECT_EQ(a->remainingByTime.front().start, makeDateTime(2006, 9, 25, 8));
    std::int64_t work = 0;
    for (const auto& e : a->remainingByTime) work += e.minutes.value_or(0);
    EXPECT_EQ(work, 80 * 60);
    Scheduler(q).recalculate();
    EXPECT_EQ(q.taskByUid(1)->finish, makeDateTime(2006, 10, 11, 17));
}

}  // namespace
