#include "host/BuiltinHost.h"

#include "SharedData.h"
#include "schedule/DateText.h"
#include "schedule/FieldTable.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

using namespace nodrava;
using host::BuiltinApplication;
using host::HostError;
using host::HostTask;
using schedule::makeDateTime;
namespace F = schedule::FieldIds;

namespace {

const std::string kData = NODRAVA_SHARED_DIR "/data/mspdi/";
const schedule::FieldId kText2 = schedule::findField("Text2")->id;
const schedule::FieldId kText3 = schedule::findField("Text3")->id;

// Rows: 1 Design (summary) > 2 Sketch, 3 Review; 4 blank; 5 Frame; 6 Handover.
// Links 2->3 FS, 3->5 SS +1 day. Every task one day; the project starts Monday 4 March 2024.
std::unique_ptr<schedule::ProjectFile> smallFile() {
    auto file = schedule::ProjectFile::createEmpty();
    schedule::Project& p = file->project();
    p.name = "Small.xml";
    p.startDate = makeDateTime(2024, 3, 4, 8);
    auto add = [&](int uid, const char* name, int level, bool summary) {
        schedule::Task t;
        t.uid = uid;
        t.id = static_cast<int>(p.tasks.size());
        t.name = name;
        t.outlineLevel = level;
        t.summary = summary;
        t.duration = summary ? 0 : 480;
        t.start = makeDateTime(2024, 3, 4, 8);
        t.finish = makeDateTime(2024, 3, 4, 17);
        if (t.isNull = !*name; t.isNull) t.outlineLevel = 0;
        p.tasks.push_back(t);
    };
    if (p.tasks.empty() || p.tasks.front().uid != 0) {
        schedule::Task root;
        root.uid = 0;
        root.id = 0;
        root.summary = true;
        root.outlineLevel = 0;
        p.tasks.insert(p.tasks.begin(), root);
    }
    p.tasks.resize(1);
    add(1, "Design", 1, true);
    add(2, "Sketch", 2, false);
    add(3, "Review", 2, false);
    add(4, "", 0, false);
    add(5, "Frame", 1, false);
    add(6, "Handover", 1, false);
    auto link = [&](int from, int to, schedule::LinkType type, std::int64_t lagTenths) {
        schedule::Link l;
        l.predecessorUid = from;
        l.successorUid = to;
        l.type = type;
        l.linkLag = lagTenths;
        p.links.push_back(l);
    };
    link(2, 3, schedule::LinkType::FS, 0);
    link(3, 5, schedule::LinkType::SS, 4800);
    p.reindex();
    return file;
}

class BuiltinHost : public ::testing::Test {
protected:
    void SetUp() override {
        schedule::setDatePattern("%m/%d/%Y");
        app.openProject(smallFile());
        app.calculateAll();
    }
    HostTask& task(long id) { return *app.activeProject()->taskById(id); }
    long errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const HostError& e) {
            EXPECT_FALSE(e.text().empty());
            return e.number();
        }
        return 0;
    }
    BuiltinApplication app;
};

std::vector<long> ids(const std::vector<HostTask*>& tasks) {
    std::vector<long> out;
    for (HostTask* t : tasks) out.push_back(t ? t->id() : -1);
    return out;
}

}  // namespace

TEST_F(BuiltinHost, TasksByIdWithBlankRows) {
    host::HostProject& p = *app.activeProject();
    EXPECT_EQ(app.projectCount(), 1);
    EXPECT_EQ(p.taskCount(), 6);
    EXPECT_EQ(p.taskById(4), nullptr);
    EXPECT_EQ(p.taskById(5)->name(), "Frame");
    EXPECT_EQ(ids(p.tasks()), (std::vector<long>{1, 2, 3, -1, 5, 6}));
    EXPECT_EQ(errorOf([&] { p.taskById(7); }), host::HostErrorCode::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { p.taskById(0); }), host::HostErrorCode::SubscriptOutOfRange);
    EXPECT_EQ(p.taskById(2), p.taskById(2));  // one object per task
}

TEST_F(BuiltinHost, PredecessorsSuccessorsAndTheirText) {
    EXPECT_EQ(ids(task(3).predecessorTasks()), (std::vector<long>{2}));
    EXPECT_EQ(ids(task(3).successorTasks()), (std::vector<long>{5}));
    EXPECT_EQ(task(5).predecessors(), "3SS+1 day");
    task(5).addDependency(task(2));
    task(5).addDependency(task(6), 0, 960);
    EXPECT_EQ(task(5).predecessors(), "3SS+1 day,2,6FF+2 days");
    EXPECT_TRUE(task(6).predecessorTasks().empty());
}

TEST_F(BuiltinHost, DependenciesAddRefuseAndDelete) {
    // A loop, a self link, a link with the task's own summary, a second link between the same two.
    EXPECT_NE(errorOf([&] { task(2).addDependency(task(5)); }), 0);
    EXPECT_NE(errorOf([&] { task(2).addDependency(task(2)); }), 0);
    EXPECT_NE(errorOf([&] { task(2).addDependency(task(1)); }), 0);
    EXPECT_NE(errorOf([&] { task(3).addDependency(task(2)); }), 0);
    EXPECT_EQ(task(2).predecessorTasks().size(), 0u);
    EXPECT_EQ(app.model()->links.size(), 2u);

    auto dep = task(6).addDependency(task(5), 3, 240);
    EXPECT_EQ(dep->To().id(), 6);
    EXPECT_EQ(dep->From().id(), 5);
    EXPECT_EQ(dep->Type(), 3);
    EXPECT_EQ(dep->Lag(), 240);
    EXPECT_EQ(task(6).predecessors(), "5SS+0.5 days");
    dep->Delete();
    EXPECT_TRUE(task(6).predecessorTasks().empty());
    EXPECT_TRUE(task(5).successorTasks().empty());
    EXPECT_NE(errorOf([&] { dep->Delete(); }), 0);
    EXPECT_NE(errorOf([&] { dep->Type(); }), 0);

    // Deleting a link in the middle keeps the other links' indexes right.
    auto deps = task(3).dependencies();  // predecessors first
    ASSERT_EQ(deps.size(), 2u);
    EXPECT_EQ(deps[0]->From().id(), 2);
    EXPECT_EQ(deps[1]->To().id(), 5);
    deps[0]->Delete();
    EXPECT_EQ(task(5).predecessors(), "3SS+1 day");
    EXPECT_EQ(ids(task(3).successorTasks()), (std::vector<long>{5}));
    EXPECT_EQ(app.model()->links.size(), 1u);
}

TEST_F(BuiltinHost, ALinkDeletedRightAfterItsAddLeavesTheChangeCountAsItWas) {
    // In either calculation mode: the add may move dates, its delete moves them back.
    for (const int mode : {0, -1}) {
        app.setCalculation(mode);
        const auto start = app.changeCount();
        task(6).addDependency(task(2))->Delete();
        EXPECT_EQ(app.changeCount(), start) << mode;
        EXPECT_NE(errorOf([&] { task(2).addDependency(task(5)); }), 0);  // refused: no change
        EXPECT_EQ(app.changeCount(), start) << mode;

        // Anything changed between the add and the delete, or an older link
        // deleted, is a change that stays.
        auto kept = task(6).addDependency(task(2));
        task(5).setField(app.fieldNameToFieldConstant("Text1"), "X");
        kept->Delete();
        EXPECT_GT(app.changeCount(), start + 1) << mode;
        const auto later = app.changeCount();
        auto first = task(6).addDependency(task(2));
        task(6).addDependency(task(3))->Delete();
        EXPECT_EQ(app.changeCount(), later + 1) << mode;
        first->Delete();
        EXPECT_EQ(app.changeCount(), later + 2) << mode;
    }
}

TEST_F(BuiltinHost, ALagTypedAsTextIsInDaysUnlessItSaysOtherwise) {
    const struct {
        const char* text;
        long minutes;
        const char* shown;
    } cases[] = {{"0", 0, "5"},
                 {"1", 480, "5FS+1 day"},
                 {"0.5", 240, "5FS+0.5 days"},
                 {"1.5", 720, "5FS+1.5 days"},
                 {"4 hrs", 240, "5FS+4 hrs"},
                 {"-1d", -480, "5FS-1 day"}};
    for (const auto& c : cases) {
        auto dep = task(6).addDependencyLagText(task(5), 1, c.text);
        EXPECT_EQ(dep->Lag(), c.minutes) << c.text;
        EXPECT_EQ(task(6).predecessors(), c.shown) << c.text;
        dep->Delete();
    }
    EXPECT_EQ(errorOf([&] { task(6).addDependencyLagText(task(5), 1, "soon"); }),
              host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(errorOf([&] { task(6).addDependencyLagText(task(5), 1, "50%"); }), host::HostErrorCode::ArgumentNotValid);
    // A lag the schedule cannot hold is an error of the host, and the link is not kept.
    EXPECT_NE(errorOf([&] { task(6).addDependencyLagText(task(5), 1, "99999999d"); }), 0);
    EXPECT_NE(errorOf([&] { task(6).addDependency(task(5), 1, 2000000000L); }), 0);
    EXPECT_TRUE(task(6).predecessorTasks().empty());
    EXPECT_EQ(task(6).predecessors(), "");
}

TEST_F(BuiltinHost, AutomaticCalculationMovesDatesAtOnceManualWaits) {
    const auto before = task(6).start();
    app.setCalculation(0);
    task(6).addDependency(task(5));
    EXPECT_EQ(task(6).start(), before);
    app.calculateAll();
    const auto linked = task(6).start();
    EXPECT_GT(linked, before);
    app.setCalculation(-1);
    task(6).dependencies()[0]->Delete();
    EXPECT_EQ(task(6).start(), before);
    EXPECT_NE(errorOf([&] { app.setCalculation(1); }), 0);
    EXPECT_EQ(app.calculation(), -1);
}

TEST(BuiltinHostOpen, ALoopThatCameInThroughTheFileIsNamedAtOpenAndTheRestScheduled) {
    auto file = smallFile();
    schedule::Link back;  // 5 -> 2 closes 2 -> 3 -> 5
    back.predecessorUid = 5;
    back.successorUid = 2;
    file->project().links.push_back(back);
    BuiltinApplication app;
    app.openProject(std::move(file));
    ASSERT_EQ(app.openWarnings().size(), 1u);
    EXPECT_EQ(app.openWarnings()[0],
              "Tasks 2, 3, 5 form a loop; the links between them are left out of the calculation.");
    app.calculateAll();  // the rest is scheduled: no hang, no failure
}

TEST_F(BuiltinHost, AValueTheScheduleCannotTakeIsRefusedAndTheOldOneKept) {
    const schedule::FieldId duration = app.fieldNameToFieldConstant("Duration");
    const std::string before = task(6).getField(duration);
    const auto finish = task(6).finish();
    EXPECT_NE(errorOf([&] { task(6).setField(duration, "99999999 days"); }), 0);
    EXPECT_EQ(task(6).getField(duration), before);
    EXPECT_EQ(task(6).finish(), finish);
    task(6).setField(duration, "2 days");  // the schedule still calculates
    EXPECT_EQ(task(6).getField(duration), "2 days");
}

TEST_F(BuiltinHost, ConstraintDateAndDeadlineSpeakNA) {
    HostTask& t = task(6);
    EXPECT_EQ(t.constraintDate(), "NA");
    EXPECT_EQ(t.deadline(), "NA");
    t.setDeadline("3/20/2024");
    EXPECT_EQ(t.deadline(), "03/20/2024");
    t.setConstraintDate("3/12/2024 17:00");
    t.setConstraintType(7);
    EXPECT_EQ(t.constraintDate(), "03/12/2024 17:00");
    EXPECT_EQ(t.constraintType(), 7);
    t.setConstraintDate("NA");
    t.setConstraintType(0);
    t.setDeadline("na");
    EXPECT_EQ(t.constraintDate(), "NA");
    EXPECT_EQ(t.deadline(), "NA");
    EXPECT_EQ(errorOf([&] { t.setDeadline("next week"); }), host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(errorOf([&] { t.setConstraintType(8); }), host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(t.deadline(), "NA");
    // A target date kept in a date field pins a task through its text.
    t.setField(F::Date1, "3/15/2024 17:00");
    t.setConstraintDate(t.getField(F::Date1));
    EXPECT_EQ(t.constraintDate(), "03/15/2024 17:00");
}

// As the planning tool does: no date stays behind an As Soon/As Late As
// Possible, and a dated type set without a date takes the task's own date.
TEST_F(BuiltinHost, ConstraintTypeBringsTheDateItNeeds) {
    HostTask& t = task(6);
    const struct {
        int type;
        bool fromStart;  // false: from the finish
    } cases[] = {{2, true}, {4, true}, {5, true}, {3, false}, {6, false}, {7, false}};
    for (const auto& c : cases) {
        t.setConstraintType(0);
        EXPECT_EQ(t.constraintDate(), "NA");
        const std::string own = schedule::formatGeneralDate(c.fromStart ? t.start() : t.finish());
        t.setConstraintType(c.type);
        EXPECT_EQ(t.constraintDate(), own) << c.type;
    }
    t.setConstraintDate("3/12/2024 17:00");
    t.setConstraintType(6);  // a date already there is kept
    EXPECT_EQ(t.constraintDate(), "03/12/2024 17:00");
    for (int type : {1, 0}) {
        t.setConstraintType(7);
        t.setConstraintDate("3/12/2024 17:00");
        t.setConstraintType(type);
        EXPECT_EQ(t.constraintDate(), "NA") << type;
    }
}

TEST_F(BuiltinHost, TheEmptyTextFormulaEmptiesAFieldInEveryTask) {
    for (long id : {1, 2, 3, 5, 6}) task(id).setField(F::Text1, "old " + std::to_string(id));
    task(2).setField(kText2, "keep");
    app.customFieldSetFormula(F::Text1, "\"\"");
    app.customFieldProperties(F::Text1, 1, 11, false, false);
    for (long id : {1, 2, 3, 5, 6}) EXPECT_EQ(task(id).getField(F::Text1), "") << id;
    EXPECT_EQ(task(2).getField(kText2), "keep");
    // While the formula computes the field it cannot be written.
    EXPECT_EQ(errorOf([&] { task(2).setField(F::Text1, "x"); }), host::HostErrorCode::MethodNotAvailable);
    app.customFieldProperties(F::Text1, 0, 10, false, false);
    EXPECT_EQ(task(2).getField(F::Text1), "");
    task(2).setField(F::Text1, "A1");
    EXPECT_EQ(task(2).getField(F::Text1), "A1");

    // A value per task from its own fields, and one value for all; summaries only with code 11.
    app.customFieldSetFormula(kText2, "[ID] & \"-\" & [Name]");
    app.customFieldProperties(kText2, 1, 10, false, false);
    EXPECT_EQ(task(3).getField(kText2), "3-Review");
    EXPECT_EQ(task(1).getField(kText2), "");  // the summary keeps its own value
    app.customFieldSetFormula(kText2, "\"same\"");
    app.customFieldProperties(kText2, 1, 11, false, false);
    for (long id : {1, 2, 3, 5, 6}) EXPECT_EQ(task(id).getField(kText2), "same") << id;
    app.customFieldSetFormula(kText2, "\"" + std::string(256, 'x') + "\"");
    EXPECT_EQ(errorOf([&] { app.customFieldProperties(kText2, 1, 11, false, false); }),
              host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(task(2).getField(kText2), "same");  // refused before anything was written
}

TEST_F(BuiltinHost, FormulaAndFieldPropertyRefusals) {
    EXPECT_EQ(errorOf([&] { app.customFieldSetFormula(kText3, "IIf(1,2,3)"); }), host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(errorOf([&] { app.customFieldProperties(kText3, 1, 11, false, false); }),
              host::HostErrorCode::MethodNotAvailable);  // no formula yet
    EXPECT_EQ(errorOf([&] { app.customFieldProperties(kText3, 2, 10, false, false); }),
              host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(errorOf([&] { app.customFieldSetFormula(F::Name, "\"\""); }), host::HostErrorCode::ArgumentNotValid);
    // Switching to plain values works on a field that never had a formula.
    app.customFieldProperties(kText3, 0, 10, false, false);
}

TEST_F(BuiltinHost, FieldNamesToIdentifiers) {
    EXPECT_EQ(app.fieldNameToFieldConstant("Text1"), F::Text1);
    EXPECT_EQ(app.fieldNameToFieldConstant("text1", 0), F::Text1);
    EXPECT_EQ(app.fieldNameToFieldConstant("Baseline1 Finish"), schedule::findField("Baseline1 Finish")->id);
    EXPECT_EQ(errorOf([&] { app.fieldNameToFieldConstant("Text31"); }), host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(errorOf([&] { app.fieldNameToFieldConstant(""); }), host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(errorOf([&] { app.fieldNameToFieldConstant("Text1", 1); }), host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(app.customFieldGetName(F::Text1), "");
    EXPECT_NE(errorOf([&] { task(2).getField(12345); }), 0);
}

TEST_F(BuiltinHost, CustomNamesFromAFile) {
    SKIP_WITHOUT_SHARED_DATA();
    app.openFile(kData + "custom-field-aliases-msp2003.xml");
    const schedule::FieldDefinition* aliased = nullptr;
    for (const auto& d : app.model()->fieldDefinitions)
        if (!d.alias.empty() && schedule::findField(d.id)) aliased = &d;
    ASSERT_NE(aliased, nullptr);
    EXPECT_EQ(app.customFieldGetName(aliased->id), aliased->alias);
    EXPECT_EQ(app.fieldNameToFieldConstant(aliased->alias), aliased->id);
    EXPECT_EQ(errorOf([&] { app.customFieldGetName(42); }), host::HostErrorCode::ArgumentNotValid);
}

TEST_F(BuiltinHost, EditModeProbeAndViewChecks) {
    app.editModeProbe(0);
    app.setEditMode(true);
    EXPECT_EQ(errorOf([&] { app.editModeProbe(0); }), host::HostErrorCode::MethodNotAvailable);
    app.setEditMode(false);
    app.editModeProbe(0);

    EXPECT_EQ(errorOf([&] { app.activeSelectionTasks(); }), host::HostErrorCode::ObjectRequired);
    app.setActiveView("Task Sheet");
    EXPECT_EQ(errorOf([&] { app.selectAll(); }), host::HostErrorCode::MethodNotAvailable);
    app.selectSheet();
    EXPECT_EQ(ids(app.activeSelectionTasks()), (std::vector<long>{1, 2, 3, 5, 6}));
    app.setActiveView("Gantt Chart");
    app.selectAll();
}

TEST_F(BuiltinHost, RetrievalThroughFilterSortAndSelection) {
    task(5).setField(F::Text1, "M2");
    task(2).setField(F::Text1, "M1");
    task(1).setField(F::Text1, "summary");
    app.filterEdit("Filter_Nodrava", {"Text1", "does not equal", ""});
    app.filterApply("Filter_Nodrava");
    EXPECT_EQ(app.activeProject()->currentFilter(), "Filter_Nodrava");
    app.sort("Finish", true, {}, true, false, false);
    app.selectAll();
    EXPECT_EQ(ids(app.activeSelectionTasks()), (std::vector<long>{2, 5}));
    app.filterApply("All Tasks");
    app.sort("ID", true);
    EXPECT_EQ(app.activeProject()->currentFilter(), "All Tasks");
    EXPECT_EQ(errorOf([&] { app.filterApply("Nope"); }), host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(errorOf([&] { app.filterEdit("F", {"Nope", "equals", "x"}); }), host::HostErrorCode::ArgumentNotValid);
    EXPECT_EQ(errorOf([&] { app.sort("Nope", true); }), host::HostErrorCode::ArgumentNotValid);

    // Two criteria joined by And, as the release of deadlines asks.
    task(6).setDeadline("3/29/2024");
    task(5).setDeadline("3/29/2024");
    task(5).setField(F::ActualFinish, "3/5/2024 17:00");
    app.filterEdit("Filter_Nodrava", {"Deadline", "does not equal", "NA"});
    app.filterAddCriterion("Filter_Nodrava", {"Actual Finish", "equals", "NA", "And"});
    app.filterApply("Filter_Nodrava");
    app.selectAll();
    EXPECT_EQ(ids(app.activeSelectionTasks()), (std::vector<long>{6}));
}

TEST_F(BuiltinHost, RenumberKeepsTheTaskObjects) {
    HostTask* frame = &task(5);
    app.sort("Name", true, {}, true, true, true);
    // Design (Review, Sketch, then the blank row under them), Frame, Handover.
    EXPECT_EQ(task(2).name(), "Review");
    EXPECT_EQ(task(3).name(), "Sketch");
    EXPECT_EQ(app.activeProject()->taskById(4), nullptr);
    EXPECT_EQ(&task(5), frame);
    EXPECT_EQ(frame->predecessors(), "2SS+1 day");  // Review's new ID
    app.sort("Name", false, {}, true, true, true);
    EXPECT_EQ(frame->id(), 2);
    EXPECT_EQ(task(1).name(), "Handover");
    EXPECT_EQ(ids(frame->predecessorTasks()), (std::vector<long>{5}));
}

TEST_F(BuiltinHost, RowsChangedByTheWindowAreTakenUp) {
    HostTask* frame = &task(5);
    HostTask* handover = &task(6);
    schedule::Project& p = *app.model();
    p.tasks.erase(p.tasks.begin() + 5);  // Frame goes, its links with it
    p.links.erase(p.links.begin() + 1);
    schedule::Task added;
    added.uid = 9;
    added.name = "Added";
    p.tasks.insert(p.tasks.begin() + 2, added);
    for (size_t i = 0; i < p.tasks.size(); ++i) p.tasks[i].id = static_cast<int>(i);
    app.rowsChanged();
    EXPECT_EQ(task(2).name(), "Added");
    EXPECT_EQ(&task(6), handover);
    EXPECT_EQ(handover->id(), 6);
    EXPECT_EQ(app.activeProject()->taskCount(), 6);
    EXPECT_TRUE(task(4).successorTasks().empty());  // Review lost its link to Frame
    EXPECT_EQ(errorOf([&] { frame->name(); }), host::HostErrorCode::ObjectRequired);
    EXPECT_EQ(errorOf([&] { frame->id(); }), host::HostErrorCode::ObjectRequired);
}

TEST_F(BuiltinHost, StateAndChangeNotices) {
    std::vector<host::HostChange> seen;
    const int handle = app.addListener([&](host::HostChange c) { seen.push_back(c); });
    app.setStatusBar("Trace back Item 1 of 2");
    EXPECT_EQ(app.statusBar(), "Trace back Item 1 of 2");
    task(2).setField(F::Text1, "x");
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], host::HostChange::StatusBar);
    EXPECT_EQ(seen[1], host::HostChange::Data);
    app.removeListener(handle);
    app.setStatusBar("");
    EXPECT_EQ(app.statusBar(), "");
    EXPECT_EQ(seen.size(), 2u);

    app.setWindowGeometry(10, 20, 800, 600);
    EXPECT_EQ(app.windowTop(), 10);
    EXPECT_EQ(app.windowLeft(), 20);
    EXPECT_EQ(app.windowWidth(), 800);
    EXPECT_EQ(app.windowHeight(), 600);
    app.setScreenUpdating(false);
    EXPECT_FALSE(app.screenUpdating());

    app.closeProject();
    EXPECT_EQ(app.projectCount(), 0);
    EXPECT_EQ(app.activeProject(), nullptr);
    EXPECT_EQ(errorOf([&] { app.filterApply("All Tasks"); }), host::HostErrorCode::ObjectRequired);
}

TEST_F(BuiltinHost, OpenAndSaveRealFiles) {
    SKIP_WITHOUT_SHARED_DATA();
    EXPECT_EQ(errorOf([&] { app.openFile(kData + "no-such-file.xml"); }), host::HostErrorCode::FileNotFound);
    EXPECT_EQ(app.activeProject()->name(), "Small.xml");  // the open schedule stays

    app.openFile(kData + "links-4types-lags-msp2019.xml");
    host::HostProject& p = *app.activeProject();
    EXPECT_EQ(p.fullName(), kData + "links-4types-lags-msp2019.xml");
    EXPECT_EQ(std::filesystem::path(p.path()), std::filesystem::path(kData).parent_path());
    std::vector<std::string> texts;
    for (HostTask* t : p.tasks())
        if (t && !t->predecessors().empty()) texts.push_back(t->predecessors());
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "3FS+1 day", "5FS+2 days", "7FS+1 wk", "9FS+2 wks", "11SF+2 days",
                                               "13SS+2 days", "15FF+2 days"}));

    const auto out = std::filesystem::temp_directory_path() / ("builtin-host-" + std::to_string(::getpid()) + ".xml");
    p.taskById(2)->setField(F::Text1, "saved");
    app.saveFile(out.string());
    app.openFile(out.string());
    EXPECT_EQ(app.activeProject()->taskById(2)->getField(F::Text1), "saved");
    EXPECT_EQ(app.activeProject()->taskById(4)->predecessors(), "3FS+1 day");
    std::filesystem::remove(out);

    app.openFile(kData + "null-tasks-450min-day-msp2007.xml");
    EXPECT_EQ(app.activeProject()->taskById(2), nullptr);
    EXPECT_EQ(app.activeProject()->hoursPerDay(), 7.5);
}
