// The host's calls over many tasks at once answer and write exactly as the
// same calls task by task do; and the set of task IDs they are used with.

#include "host/BuiltinHost.h"
#include "host/TaskIdSet.h"
#include "schedule/FieldTable.h"
#include "schedule/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace nodrava;
using host::BuiltinApplication;
using host::HostError;
using host::HostTask;
namespace F = schedule::FieldIds;

namespace {

const schedule::FieldId kNumber1 = schedule::findField("Number1")->id;

// Rows 1..n: row 1 a summary over rows 2 and 3, row 7 blank, the rest tasks of
// a day; random forward links of every type.
std::unique_ptr<schedule::ProjectFile> network(int n, int links, unsigned seed) {
    auto file = schedule::ProjectFile::createEmpty();
    schedule::Project& p = file->project();
    p.name = "Batch.xml";
    p.startDate = schedule::makeDateTime(2024, 3, 4, 8);
    p.tasks.resize(1);
    p.tasks[0].summary = true;
    p.tasks[0].outlineLevel = 0;
    for (int i = 1; i <= n; ++i) {
        schedule::Task t;
        t.uid = i;
        t.id = i;
        t.name = "Task " + std::to_string(i);
        t.summary = i == 1;
        t.outlineLevel = i == 2 || i == 3 ? 2 : 1;
        t.duration = t.summary ? 0 : 480;
        t.isNull = i == 7;
        p.tasks.push_back(t);
    }
    std::mt19937 rng(seed);
    std::set<std::pair<int, int>> seen;
    const schedule::LinkType types[] = {schedule::LinkType::FS, schedule::LinkType::SS, schedule::LinkType::FF,
                                        schedule::LinkType::SF};
    while (static_cast<int>(seen.size()) < links) {
        const int to = 5 + static_cast<int>(rng() % static_cast<unsigned>(n - 4));
        const int from = std::max(4, to - 1 - static_cast<int>(rng() % 30));
        if (from == 7 || to == 7 || !seen.insert({from, to}).second) continue;
        schedule::Link l;
        l.predecessorUid = from;
        l.successorUid = to;
        l.type = types[rng() % 4];
        p.links.push_back(l);
    }
    p.reindex();
    return file;
}

class TaskBatch : public ::testing::Test {
protected:
    void SetUp() override { open(app); }
    static void open(BuiltinApplication& a) {
        a.openProject(network(200, 500, 3));
        a.calculateAll();
    }
    host::HostProject& project() { return *app.activeProject(); }
    long errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const HostError& e) {
            return e.number();
        }
        return 0;
    }
    // Every task's predecessor IDs through the batch, checked against the task's own list.
    void expectPredecessorsAsEachTaskGives(std::vector<long> ids) {
        std::vector<long> predecessors;
        std::vector<size_t> ends;
        project().predecessorIdsOfTasks(ids, predecessors, ends);
        ASSERT_EQ(ends.size(), ids.size());
        for (size_t k = 0; k < ids.size(); ++k) {
            std::vector<long> own;
            for (HostTask* t : project().taskById(ids[k])->predecessorTasks()) own.push_back(t->id());
            const auto first = predecessors.begin() + static_cast<long>(k == 0 ? 0 : ends[k - 1]);
            EXPECT_EQ(std::vector<long>(first, predecessors.begin() + static_cast<long>(ends[k])), own) << ids[k];
        }
    }
    BuiltinApplication app;
};

}  // namespace

TEST_F(TaskBatch, PredecessorIdsAreEachTasksOwnInItsOrder) {
    auto everyTask = [&] {
        std::vector<long> ids;
        for (HostTask* t : project().tasks())
            if (t) ids.push_back(t->id());
        std::shuffle(ids.begin(), ids.end(), std::mt19937(5));
        ids.push_back(ids.front());  // asked twice
        return ids;
    };
    expectPredecessorsAsEachTaskGives(everyTask());

    // After links come and go, and after a renumbering that gives the rows new IDs.
    HostTask& a = *project().taskById(150);
    a.addDependency(*project().taskById(4), 3, 480);
    for (const host::DependencyPtr& d : project().taskById(100)->dependencies()) {
        d->Delete();
        break;
    }
    expectPredecessorsAsEachTaskGives(everyTask());
    app.sort("Name", false, {}, true, true, true);
    expectPredecessorsAsEachTaskGives(everyTask());

    std::vector<long> predecessors{99};
    std::vector<size_t> none{1};
    project().predecessorIdsOfTasks({}, predecessors, none);
    EXPECT_TRUE(predecessors.empty());
    EXPECT_TRUE(none.empty());
}

TEST_F(TaskBatch, WritingManyTasksIsWritingEachInTurn) {
    // The same values through the batch and task by task into a second host:
    // custom text, a custom number and a field of the record itself.
    BuiltinApplication each;
    open(each);
    const std::vector<long> ids{9, 4, 150, 2, 1, 60};
    const std::pair<schedule::FieldId, const char*> writes[] = {
        {F::Text1, "Trace"}, {F::Text1, ""}, {kNumber1, "2.5"}, {F::Name, "Renamed"}, {F::Text1, "again"}};
    for (const auto& [field, value] : writes) {
        SCOPED_TRACE(value);
        const auto before = app.changeCount();
        project().setFieldOfTasks(ids, field, value);
        EXPECT_GT(app.changeCount(), before);  // the schedule shows as changed
        for (long id : ids) each.activeProject()->taskById(id)->setField(field, value);
        for (HostTask* t : project().tasks()) {
            if (!t) continue;
            HostTask& other = *each.activeProject()->taskById(t->id());
            for (schedule::FieldId f : {F::Text1, kNumber1, F::Name})
                EXPECT_EQ(t->getField(f), other.getField(f)) << t->id();
        }
        EXPECT_EQ(app.takeWrittenFields(), std::set<schedule::FieldId>{field});
        each.takeWrittenFields();
    }
}

TEST_F(TaskBatch, AWriteThatFailsStopsTheBatchWithTheTasksBeforeItWritten) {
    struct Case {
        const char* name;
        std::vector<long> ids;
        long error;
        std::set<long> written;
    };
    const Case cases[] = {
        {"a blank row", {4, 5, 7, 8}, host::HostErrorCode::ObjectRequired, {4, 5}},
        {"an ID of no task", {4, 201, 8}, host::HostErrorCode::SubscriptOutOfRange, {4}},
        {"none", {}, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (HostTask* t : project().tasks())
            if (t) t->setField(F::Text1, "");
        const auto before = app.changeCount();
        EXPECT_EQ(errorOf([&] { project().setFieldOfTasks(k.ids, F::Text1, "Trace"); }), k.error);
        std::set<long> written;
        for (HostTask* t : project().tasks())
            if (t && t->getField(F::Text1) == "Trace") written.insert(t->id());
        EXPECT_EQ(written, k.written);
        EXPECT_EQ(app.changeCount() == before, k.written.empty());
    }
    // A field its formula computes takes no value, in the first task already.
    app.customFieldSetFormula(F::Text1, "\"f\"");
    app.customFieldProperties(F::Text1, 1, 11, false, false);
    EXPECT_EQ(errorOf([&] {
                  project().setFieldOfTasks({4, 5}, F::Text1, "Trace");
              }),
              host::HostErrorCode::MethodNotAvailable);
    EXPECT_EQ(project().taskById(4)->getField(F::Text1), "f");
}

TEST(TaskIdSet, HoldsWhatWasPutInAndNothingElse) {
    host::TaskIdSet set(100);
    for (long id : {0L, 1L, 63L, 64L, 100L, 250L, -3L}) set.insert(id);  // 250 grows it; -3 is no ID
    set.erase(1);
    set.erase(999);
    EXPECT_EQ(set.ids(), (std::vector<long>{0, 63, 64, 100, 250}));
    EXPECT_EQ(set.size(), 5u);
    for (long id : {-3L, -1L, 1L, 65L, 249L, 251L, 100000L}) EXPECT_FALSE(set.contains(id)) << id;
    for (long id : set.ids()) EXPECT_TRUE(set.contains(id)) << id;
    EXPECT_TRUE(host::TaskIdSet().empty());
}
