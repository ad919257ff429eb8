#pragma once
// The built-in host: the host interface over a schedule opened from a Project
// XML file, its view and its scheduler. One BuiltinTask per model task, created
// when the schedule opens and stable until it closes, so callers may keep the
// pointers; predecessors and successors come from per-task link indexes.

#include "host/Host.h"
#include "host/LinkNumbers.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"
#include "schedule/UidTable.h"
#include "schedule/View.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nodrava::host {

class BuiltinApplication;

class BuiltinTask final : public HostTask {
public:
    BuiltinTask(BuiltinApplication& app, int uid) : app_(app), uid_(uid) {}

    long id() override {
        if (!alive_) gone();
        return id_;
    }
    long uniqueId() override { return uid_; }
    std::string name() override;
    DateTime start() override;
    DateTime finish() override;
    OptDate actualStart() override;
    OptDate actualFinish() override;
    long totalSlack() override;
    bool summary() override;
    int constraintType() override;
    void setConstraintType(int type) override;
    std::string constraintDate() override;
    void setConstraintDate(std::string_view text) override;
    std::string deadline() override;
    void setDeadline(std::string_view text) override;
    std::vector<HostTask*> predecessorTasks() override;
    std::vector<HostTask*> successorTasks() override;
    std::string predecessors() override;
    std::string getField(FieldId field) override;
    void setField(FieldId field, std::string_view value) override;
    std::string_view getFieldView(FieldId field, std::string& scratch) override;
    void predecessorTasksInto(std::vector<HostTask*>& out) override;
    void successorTasksInto(std::vector<HostTask*>& out) override;
    std::vector<DependencyPtr> dependencies() override;
    DependencyPtr addDependency(HostTask& predecessor, int type = 1,
                                std::optional<long> lagMinutes = std::nullopt) override;
    DependencyPtr addDependencyLagText(HostTask& predecessor, int type, std::string_view lag) override;
    std::optional<TaskIdSet> refusedPredecessors() override;

    int uid() const { return uid_; }
    size_t row() const { return row_; }  // where the task sat when last indexed
    schedule::Task& model();

private:
    DependencyPtr addLink(HostTask& predecessor, int type, std::int64_t linkLag, int lagFormat);
    [[noreturn]] static void gone();
    friend class BuiltinApplication;
    friend class BuiltinDependency;
    friend class BuiltinProject;
    // One link of the network: its number (LinkNumbers) and the task at its other end.
    struct Edge {
        int link;
        std::uint32_t otherRow;  // other's row_ when indexed, to fetch its record ahead
        BuiltinTask* other;
    };
    BuiltinApplication& app_;
    int uid_;
    std::uint32_t row_ = 0;  // where the task sat in Project::tasks when last indexed
    int id_ = 0;             // its ID then; IDs change only where the rows are indexed again
    bool alive_ = true;      // false once the task has left the rows
    // The links in the network that end here (predecessors) and start here
    // (successors), in file order.
    std::vector<Edge> in_, out_;
};

class BuiltinDependency final : public HostDependency {
public:
    BuiltinDependency(BuiltinApplication& app, int fromUid, int toUid) : app_(app), fromUid_(fromUid), toUid_(toUid) {}
    HostTask& From() override;
    HostTask& To() override;
    int Type() override;
    long Lag() override;
    void Delete() override;

private:
    const schedule::Link& link();
    BuiltinApplication& app_;
    int fromUid_, toUid_;
    bool deleted_ = false;
};

class BuiltinProject final : public HostProject {
public:
    explicit BuiltinProject(BuiltinApplication& app) : app_(app) {}
    std::string name() override;
    std::string fullName() override;
    std::string path() override;
    double hoursPerDay() override;
    std::string currentFilter() override;
    long taskCount() override;
    HostTask* taskById(long id) override;
    std::vector<HostTask*> tasks() override;
    void predecessorIdsOfTasks(const std::vector<long>& ids, std::vector<long>& predecessors,
                               std::vector<size_t>& ends) override;
    void setFieldOfTasks(const std::vector<long>& ids, FieldId field, std::string_view value) override;
    bool canSetFieldOfTasksOnly(FieldId field) override;
    void setFieldOfTasksOnly(const TaskIdSet& ids, FieldId field, std::string_view value) override;

private:
    // The task of an ID for the calls over many IDs: an ID of no task fails as
    // taskById does, a blank row as its callers do when they find no task.
    BuiltinTask* taskOf(long id);
    // The same without failing (nullptr), to fetch the tasks ahead.
    BuiltinTask* objectOf(const std::vector<long>& ids, size_t k);
    BuiltinApplication& app_;
};

// What changed, for the host window's repaint.
enum class HostChange { StatusBar, View, Data, Project };

class BuiltinApplication final : public HostApplication {
public:
    BuiltinApplication();
    ~BuiltinApplication() override;

    // Opening replaces the open schedule. Throws HostError (53 for a file that is
    // not there, 1004 for one that cannot be read) and keeps the open one then.
    void openFile(const std::string& path);
    void newProject();
    // Takes a schedule built in memory (tests, imports).
    void openProject(std::unique_ptr<schedule::ProjectFile> file);
    // Saves to `path`, or where the schedule came from when empty. Throws HostError.
    void saveFile(const std::string& path = {});
    // Lets the scheduler drop its network and tables until a calculation or a
    // link test asks for them again (a run about to save and end).
    void releaseCalculation();
    void closeProject();
    // Notes from opening the file (links left out of the network, ...).
    const std::vector<std::string>& openWarnings() const { return warnings_; }
    // The fields written task by task since the last call, so that the window
    // can show what a command has just filled in.
    std::set<FieldId> takeWrittenFields();

    // For reading. Whoever changes the schedule here instead of through the host
    // calls rowsChanged() after, as the scheduler only takes in reported changes.
    schedule::Project* model();
    schedule::View* view() { return view_.get(); }

    // Set by the host window.
    void setWindowGeometry(double top, double left, double width, double height);
    void setEditMode(bool editing) { editMode_ = editing; }
    bool editMode() const { return editMode_; }
    void setActiveView(std::string_view name);
    std::string activeViewName() const;

    // Counts the changes to the schedule's data: a window compares it with the
    // count it last showed or saved. A link deleted right after it was added,
    // with nothing changed between, takes the count back to where it was.
    std::uint64_t changeCount() const { return changeCount_; }

    using Listener = std::function<void(HostChange)>;
    int addListener(Listener listener);
    void removeListener(int handle);

    // Rows were edited, added, removed or renumbered outside the host's own calls
    // (the window, the view directly): rebuild the task objects' indexes and IDs,
    // the view and the scheduler's network.
    void rowsChanged();

    // HostApplication
    double windowTop() override { return top_; }
    double windowHeight() override { return height_; }
    double windowLeft() override { return left_; }
    double windowWidth() override { return width_; }
    std::string statusBar() override { return status_; }
    void setStatusBar(std::string_view text) override;
    bool screenUpdating() override { return screenUpdating_; }
    void setScreenUpdating(bool on) override;
    int calculation() override { return calculation_; }
    void setCalculation(int mode) override;
    void calculateAll() override;
    void calculateProject() override { calculateAll(); }
    int projectCount() override { return file_ ? 1 : 0; }
    HostProject* activeProject() override;
    void editModeProbe(int argument) override;
    void selectAll() override;
    void selectSheet() override;
    void outlineShowAllTasks() override;
    std::vector<HostTask*> activeSelectionTasks() override;
    void filterEdit(std::string_view name, const FilterCriterion& first) override;
    void filterAddCriterion(std::string_view name, const FilterCriterion& criterion) override;
    void filterApply(std::string_view name) override;
    void sort(std::string_view key1, bool ascending1, std::string_view key2 = {}, bool ascending2 = true,
              bool renumber = false, bool keepOutline = true) override;
    FieldId fieldNameToFieldConstant(std::string_view name, int type = 0) override;
    std::string customFieldGetName(FieldId field) override;
    void customFieldSetFormula(FieldId field, std::string_view formula) override;
    void customFieldProperties(FieldId field, int attribute, int summaryCalc, bool graphicalIndicators,
                               bool required) override;

private:
    friend class BuiltinTask;
    friend class BuiltinDependency;
    friend class BuiltinProject;

    schedule::Project& project();  // throws when none is open
    BuiltinTask& task(int uid);    // throws for a UID that names no task
    void buildTasks();
    void buildLinkIndex();
    void indexLink(int linkIndex, int number);
    int findLink(int fromUid, int toUid);  // its index in Project::links, -1 when absent
    void removeLink(int linkIndex);
    // Automatic calculation: recalculate after a change that can move dates.
    void datesMayHaveMoved();
    // The same after a change the scheduler was told about (a link, or one
    // task's own data): it then need not search the tasks for edits.
    void taskDatesMayHaveMoved(int uid);
    void reportedDatesMayHaveMoved();
    // A change to the data: counted, and the listeners told.
    void changed();
    void notify(HostChange change);
    // Whether a field is a custom text field, which getFieldView can view in place.
    bool isCustomText(FieldId field);

    std::unique_ptr<schedule::ProjectFile> file_;
    schedule::Project* project_ = nullptr;  // file_'s project, read on every call
    std::unique_ptr<schedule::View> view_;
    std::unique_ptr<schedule::Scheduler> scheduler_;
    BuiltinProject projectObject_{*this};
    std::deque<BuiltinTask> pool_;               // every task object ever handed out
    schedule::UidTable<BuiltinTask> everyTask_;  // pool_ by UID
    std::vector<BuiltinTask*> tasks_;            // the tasks in the rows, in row order
    schedule::UidTable<BuiltinTask> byUid_;
    std::vector<BuiltinTask*> byId_;   // index = ID; blank rows and gaps nullptr
    std::vector<BuiltinTask*> byRow_;  // index = row in Project::tasks; blank rows and the summary nullptr
    // The same rows' IDs, so that a walk going by ID need not visit the task objects.
    std::vector<std::int32_t> idByRow_;
    // The rows the scheduler last refused as predecessors, kept so that asking
    // again reuses the room.
    std::vector<int> refusedRows_;
    // Every task's predecessor IDs by ID, one list after the other (task i's from
    // predecessorStart_[i] up to predecessorStart_[i + 1]), in one block that a
    // walk by ID reads without visiting the task objects: made when such a walk
    // first asks, dropped whenever a link comes or goes.
    std::vector<std::int32_t> predecessorStart_, predecessorIds_;
    bool predecessorIndexCurrent_ = false;
    void buildPredecessorIndex();
    LinkNumbers linkNumbers_;          // the links' places in Project::links
    std::set<FieldId> formulaFields_;  // fields computed by their formula
    std::set<FieldId> writtenFields_;
    FieldId lastWritten_ = -1;  // a walk writes one field over and over: skip the set then
    std::vector<std::string> warnings_;

    std::uint64_t changeCount_ = 0;
    // The link added last, with the count before and after its add.
    struct NewestLink {
        int fromUid, toUid;
        std::uint64_t countBefore, countAfter;
    };
    std::optional<NewestLink> newestLink_;
    std::optional<std::uint64_t> undoneTo_;  // the count the next change goes back to

    std::string status_;
    std::array<std::pair<FieldId, bool>, 4> customTextCache_{{{-1, false}, {-1, false}, {-1, false}, {-1, false}}};
    size_t nextCustomTextSlot_ = 0;
    bool screenUpdating_ = true;
    bool quietDataSent_ = false;  // a data notice went out since screen updating went off
    int calculation_ = -1;
    bool editMode_ = false;
    double top_ = 0, left_ = 0, width_ = 768, height_ = 576;
    std::vector<std::pair<int, Listener>> listeners_;  // handle 0 = removed while notifying
    int nextListener_ = 1;
    int notifying_ = 0;
};

}  // namespace nodrava::host
