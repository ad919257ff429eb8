#include "host/BuiltinHost.h"

#include "host/Vb.h"
#include "schedule/Calendar.h"
#include "schedule/DateText.h"
#include "schedule/FieldValues.h"
#include "schedule/Formula.h"
#include "schedule/PredecessorText.h"
#include "schedule/TaskPass.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

namespace nodrava::host {

namespace sch = schedule;
namespace Code = HostErrorCode;

namespace {

// Every failing call surfaces as a HostError: the engine's refusals of an
// argument as 1101, anything else as 1004, with the engine's own text.
template <class F>
decltype(auto) hostCall(F&& f) {
    try {
        return f();
    } catch (const HostError&) {
        throw;
    } catch (const std::invalid_argument& e) {  // field values, views, formulas, predecessor text
        throw HostError(Code::ArgumentNotValid, e.what());
    } catch (const std::exception& e) {
        throw HostError(Code::ApplicationDefined, e.what());
    }
}

// Fields whose change can move a date of the schedule.
bool movesDates(FieldId f) {
    namespace F = sch::FieldIds;
    switch (f) {
        case F::Start:
        case F::Finish:
        case F::Duration:
        case F::ActualStart:
        case F::ActualFinish:
        case F::ConstraintType:
        case F::ConstraintDate:
        case F::Deadline:
        case F::PercentComplete: return true;
        default: return false;
    }
}

sch::OptDate readDateArgument(std::string_view text) {
    if (sch::isNoDateText(text)) return std::nullopt;
    auto d = sch::parseDateText(text);
    if (!d) throw HostError(Code::ArgumentNotValid, "The date \"" + std::string(text) + "\" is not valid");
    return d;
}

}  // namespace

// ---------------------------------------------------------------- task

void BuiltinTask::gone() { throw HostError(Code::ObjectRequired, "The task no longer exists"); }

sch::Task& BuiltinTask::model() {
    if (!alive_) gone();
    sch::Project& p = app_.project();
    if (row_ < p.tasks.size() && p.tasks[row_].uid == uid_) return p.tasks[row_];
    sch::Task* t = p.taskByUid(uid_);
    if (!t) gone();
    return *t;
}

std::string BuiltinTask::name() { return model().name; }
DateTime BuiltinTask::start() { return model().start.value_or(0); }
DateTime BuiltinTask::finish() { return model().finish.value_or(0); }
OptDate BuiltinTask::actualStart() { return model().actualStart; }
OptDate BuiltinTask::actualFinish() { return model().actualFinish; }
long BuiltinTask::totalSlack() { return static_cast<long>(model().totalSlack.value_or(0)); }
bool BuiltinTask::summary() { return model().summary; }
int BuiltinTask::constraintType() { return static_cast<int>(model().constraintType); }

void BuiltinTask::setConstraintType(int type) {
    if (type < 0 || type > 7)
        throw HostError(Code::ArgumentNotValid, "The constraint type " + std::to_string(type) + " is not valid");
    model().setConstraintType(static_cast<sch::ConstraintType>(type));
    app_.taskDatesMayHaveMoved(uid_);
}

std::string BuiltinTask::constraintDate() { return sch::formatGeneralDate(model().constraintDate); }

void BuiltinTask::setConstraintDate(std::string_view text) {
    model().constraintDate = readDateArgument(text);
    app_.taskDatesMayHaveMoved(uid_);
}

std::string BuiltinTask::deadline() { return sch::formatGeneralDate(model().deadline); }

void BuiltinTask::setDeadline(std::string_view text) {
    model().deadline = readDateArgument(text);
    app_.taskDatesMayHaveMoved(uid_);
}

std::vector<HostTask*> BuiltinTask::predecessorTasks() {
    std::vector<HostTask*> out;
    out.reserve(in_.size());
    for (const Edge& e : in_) out.push_back(e.other);
    return out;
}

std::vector<HostTask*> BuiltinTask::successorTasks() {
    std::vector<HostTask*> out;
    out.reserve(out_.size());
    for (const Edge& e : out_) out.push_back(e.other);
    return out;
}

namespace {

// A walk reads a field of every linked task next: ask for their records all at
// once, so that their cache misses overlap instead of following one another.
// The rows in the edges only guide the fetching: a stale one costs a useless fetch.
// Only the records: fetching their field texts too would wait here for each
// record to arrive first, and costs more than it saves.
template <class Edges>
void fetchLinked(const Edges& edges, const sch::Project& p, std::vector<HostTask*>& out) {
    out.clear();
    const size_t rows = p.tasks.size();
    for (const auto& e : edges) {
        out.push_back(e.other);
        __builtin_prefetch(e.other);
        if (e.otherRow < rows) {
            __builtin_prefetch(&p.tasks[e.otherRow]);
            __builtin_prefetch(&p.tasks[e.otherRow].custom);
        }
    }
}

}  // namespace

void BuiltinTask::predecessorTasksInto(std::vector<HostTask*>& out) { fetchLinked(in_, app_.project(), out); }

void BuiltinTask::successorTasksInto(std::vector<HostTask*>& out) { fetchLinked(out_, app_.project(), out); }

std::string BuiltinTask::predecessors() {
    sch::Project& p = app_.project();
    std::vector<sch::PredecessorEntry> entries;
    for (const Edge& e : in_) {
        const sch::Link& l = p.links[static_cast<size_t>(app_.linkNumbers_.place(e.link))];
        entries.push_back({e.other->id(), l.type, sch::linkLagValue(l, p)});
    }
    return sch::formatPredecessorList(entries);
}

std::string BuiltinTask::getField(FieldId field) {
    return hostCall([&] { return sch::fieldText(app_.project(), model(), field); });
}

std::string_view BuiltinTask::getFieldView(FieldId field, std::string& scratch) {
    // Custom text is kept as it is shown: view it where it is.
    if (app_.isCustomText(field)) {
        const std::string* raw = model().customValue(field);
        return raw ? std::string_view(*raw) : std::string_view();
    }
    scratch = getField(field);
    return scratch;
}

void BuiltinTask::setField(FieldId field, std::string_view value) {
    if (!app_.formulaFields_.empty() && app_.formulaFields_.count(field))
        throw HostError(Code::MethodNotAvailable,
                        "The field " + sch::fieldInfo(field).name + " is calculated by its formula");
    const bool moves = movesDates(field);
    std::optional<sch::Task> before;  // the whole record: a date write may touch more than its field
    if (moves) before = model();
    hostCall([&] { sch::setFieldText(app_.project(), model(), field, value); });
    if (field != app_.lastWritten_) {
        app_.writtenFields_.insert(field);
        app_.lastWritten_ = field;
    }
    // Told even for fields that move nothing at once, so that "recalculate now"
    // need not search the tasks for what changed. Custom text is no input of the
    // schedule, and trace walks write it millions of times.
    if (app_.scheduler_ && !app_.isCustomText(field)) app_.scheduler_->taskChanged(uid_);
    if (!moves) {
        app_.changed();
        return;
    }
    try {
        app_.reportedDatesMayHaveMoved();
    } catch (...) {
        // A value the schedule cannot be calculated with (a duration out of
        // range, say) is refused: the old one comes back, as if never written.
        model() = std::move(*before);
        if (app_.scheduler_) app_.scheduler_->taskChanged(uid_);
        try {
            app_.reportedDatesMayHaveMoved();
        } catch (...) {
        }
        throw;
    }
}

std::vector<DependencyPtr> BuiltinTask::dependencies() {
    std::vector<DependencyPtr> out;
    for (const Edge& e : in_) out.push_back(std::make_shared<BuiltinDependency>(app_, e.other->uid_, uid_));
    for (const Edge& e : out_) out.push_back(std::make_shared<BuiltinDependency>(app_, uid_, e.other->uid_));
    return out;
}

DependencyPtr BuiltinTask::addDependency(HostTask& predecessor, int type, std::optional<long> lagMinutes) {
    return addLink(predecessor, type, lagMinutes ? *lagMinutes * 10 : 0, sch::DurationFormat::Days);
}

DependencyPtr BuiltinTask::addDependencyLagText(HostTask& predecessor, int type, std::string_view lag) {
    // The amount is typed with the user's decimal separator, as vb::cStr writes it.
    std::string typed(lag);
    if (const char sep = vb::decimalSeparator(); sep != '.')
        for (char& ch : typed)
            if (ch == sep) ch = '.';
    sch::Link shown;
    hostCall([&] { sch::setLinkLag(shown, sch::parseDurationValue(typed), app_.project()); });
    if (sch::DurationFormat::isPercent(shown.lagFormat))
        throw HostError(Code::ArgumentNotValid,
                        "A percent lag needs the predecessor list: \"" + std::string(lag) + "\"");
    // The link keeps the unit the lag was typed in, as the sheet shows it.
    return addLink(predecessor, type, shown.linkLag, shown.lagFormat);
}

std::optional<TaskIdSet> BuiltinTask::refusedPredecessors() {
    model();  // throws for a task that is gone
    if (!app_.scheduler_) return std::nullopt;
    std::vector<int>& rows = app_.refusedRows_;
    hostCall([&] { app_.scheduler_->refusedPredecessors(uid_, rows); });
    TaskIdSet out(static_cast<long>(app_.byId_.size()));
    for (int row : rows)
        if (row >= 0 && static_cast<size_t>(row) < app_.byRow_.size() && app_.byRow_[static_cast<size_t>(row)])
            out.insert(app_.idByRow_[static_cast<size_t>(row)]);
    return out;
}

DependencyPtr BuiltinTask::addLink(HostTask& predecessor, int type, std::int64_t linkLag, int lagFormat) {
    auto* from = dynamic_cast<BuiltinTask*>(&predecessor);
    if (!from || &from->app_ != &app_)
        throw HostError(Code::ArgumentNotValid, "The predecessor is not a task of this project");
    if (!sch::validLinkType(type))
        throw HostError(Code::ArgumentNotValid, "The link type " + std::to_string(type) + " is not valid");
    sch::Project& p = app_.project();
    if (app_.findLink(from->uid_, uid_) >= 0)
        throw HostError(Code::ArgumentNotValid, "Task " + std::to_string(from->id()) +
                                                    " is already a predecessor of task " + std::to_string(id()));
    if (app_.scheduler_)
        if (auto why = hostCall([&] { return app_.scheduler_->refuseLink(from->uid_, uid_); }))
            throw HostError(Code::ArgumentNotValid, *why);
    sch::Link link;
    link.predecessorUid = from->uid_;
    link.successorUid = uid_;
    link.type = static_cast<sch::LinkType>(type);
    link.lagFormat = lagFormat;
    link.linkLag = linkLag;
    p.links.push_back(link);
    const int added = static_cast<int>(p.links.size()) - 1;
    app_.indexLink(added, app_.linkNumbers_.add());
    if (app_.scheduler_) {
        try {
            hostCall([&] { app_.scheduler_->linkAdded(p.links.back()); });
        } catch (...) {
            // A lag the schedule cannot hold: the link goes again, nothing changed.
            app_.removeLink(added);
            throw;
        }
    }
    const std::uint64_t before = app_.changeCount_;
    app_.reportedDatesMayHaveMoved();
    app_.newestLink_ = BuiltinApplication::NewestLink{from->uid_, uid_, before, app_.changeCount_};
    return std::make_shared<BuiltinDependency>(app_, from->uid_, uid_);
}

// ---------------------------------------------------------------- dependency

const sch::Link& BuiltinDependency::link() {
    const int i = deleted_ ? -1 : app_.findLink(fromUid_, toUid_);
    if (i < 0) throw HostError(Code::ObjectRequired, "The dependency has been deleted");
    return app_.project().links[i];
}

HostTask& BuiltinDependency::From() { return app_.task(link().predecessorUid); }
HostTask& BuiltinDependency::To() { return app_.task(link().successorUid); }
int BuiltinDependency::Type() { return static_cast<int>(link().type); }

long BuiltinDependency::Lag() {
    const sch::Link& l = link();
    sch::Project& p = app_.project();
    // Percent lags are a share of the predecessor's duration.
    const sch::Task* pred = p.taskByUid(l.predecessorUid);
    return static_cast<long>(std::llround(l.lagMinutes(pred ? pred->duration : 0)));
}

void BuiltinDependency::Delete() {
    link();  // throws when already gone
    // The link added last, deleted before anything else changed: the schedule
    // is as it was before the add (a trial of the reachability question).
    const auto& newest = app_.newestLink_;
    const bool undoesAdd =
        newest && newest->fromUid == fromUid_ && newest->toUid == toUid_ && newest->countAfter == app_.changeCount_;
    if (undoesAdd) app_.undoneTo_ = newest->countBefore;
    app_.newestLink_.reset();
    app_.removeLink(app_.findLink(fromUid_, toUid_));
    deleted_ = true;
    try {
        app_.reportedDatesMayHaveMoved();
    } catch (...) {
        app_.undoneTo_.reset();
        throw;
    }
}

// ---------------------------------------------------------------- project

std::string BuiltinProject::name() { return app_.project().name; }

std::string BuiltinProject::fullName() {
    const sch::Project& p = app_.project();
    return p.filePath.empty() ? p.name : p.filePath;
}

std::string BuiltinProject::path() {
    const sch::Project& p = app_.project();
    if (p.filePath.empty()) return {};
    return std::filesystem::path(p.filePath).parent_path().string();
}

double BuiltinProject::hoursPerDay() { return app_.project().hoursPerDay(); }
std::string BuiltinProject::currentFilter() {
    app_.project();
    return app_.view_->appliedFilter();
}

long BuiltinProject::taskCount() {
    app_.project();
    return app_.byId_.empty() ? 0 : static_cast<long>(app_.byId_.size()) - 1;
}

HostTask* BuiltinProject::taskById(long id) {
    app_.project();
    if (id < 1 || id >= static_cast<long>(app_.byId_.size()))
        throw HostError(Code::SubscriptOutOfRange, "There is no task with the ID " + std::to_string(id));
    return app_.byId_[id];
}

std::vector<HostTask*> BuiltinProject::tasks() {
    app_.project();
    if (app_.byId_.empty()) return {};
    return {app_.byId_.begin() + 1, app_.byId_.end()};
}

BuiltinTask* BuiltinProject::taskOf(long id) {
    // Refused as taskById refuses, and then as a caller of it finds no task.
    auto* t = static_cast<BuiltinTask*>(taskById(id));
    if (!t) throw HostError(Code::ObjectRequired, "Object required");
    return t;
}

BuiltinTask* BuiltinProject::objectOf(const std::vector<long>& ids, size_t k) {
    const long id = ids[k];
    return id >= 1 && id < static_cast<long>(app_.byId_.size()) ? app_.byId_[static_cast<size_t>(id)] : nullptr;
}

void BuiltinProject::predecessorIdsOfTasks(const std::vector<long>& ids, std::vector<long>& predecessors,
                                           std::vector<size_t>& ends) {
    app_.project();
    if (!app_.predecessorIndexCurrent_) app_.buildPredecessorIndex();
    predecessors.clear();
    ends.clear();
    ends.reserve(ids.size());
    const auto& start = app_.predecessorStart_;
    const auto& all = app_.predecessorIds_;
    // A level's IDs lie all over the schedule: where each task's predecessors
    // begin is asked for ahead, then, once that has come, the predecessors.
    constexpr size_t kAhead = 16;
    const size_t n = ids.size();
    auto known = [&](size_t k) { return ids[k] >= 1 && static_cast<size_t>(ids[k]) + 1 < start.size(); };
    for (size_t k = 0; k < n; ++k) {
        if (k + 2 * kAhead < n && known(k + 2 * kAhead))
            __builtin_prefetch(&start[static_cast<size_t>(ids[k + 2 * kAhead])]);
        if (k + kAhead < n && known(k + kAhead)) {
            __builtin_prefetch(all.data() + start[static_cast<size_t>(ids[k + kAhead])]);
            // And the task's entry by ID, which the check that it exists reads.
            if (static_cast<size_t>(ids[k + kAhead]) < app_.byId_.size())
                __builtin_prefetch(&app_.byId_[static_cast<size_t>(ids[k + kAhead])]);
        }
        const long id = ids[k];
        // An ID without a task is refused as taskOf refuses it.
        if (!objectOf(ids, k)) taskOf(id);
        const auto i = static_cast<size_t>(id);
        // Most tasks have a few predecessors: copied one by one.
        const auto first = static_cast<size_t>(start[i]), last = static_cast<size_t>(start[i + 1]);
        for (size_t at = first; at < last; ++at) predecessors.push_back(all[at]);
        ends.push_back(predecessors.size());
    }
}

void BuiltinProject::setFieldOfTasks(const std::vector<long>& ids, FieldId field, std::string_view value) {
    // The tasks may lie all over memory, and each write waits first for the
    // task's object, then its record, then its custom values: those of the
    // tasks ahead are asked for in stages, each once the one before it has
    // arrived, so that the waits of many tasks overlap.
    constexpr size_t kTasksAhead = 16;
    const sch::Project& p = app_.project();
    auto recordOf = [&](size_t k) -> const sch::Task* {
        const BuiltinTask* t = objectOf(ids, k);
        return t && t->row() < p.tasks.size() ? &p.tasks[t->row()] : nullptr;
    };
    const bool customText = app_.isCustomText(field);
    const size_t n = ids.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + 3 * kTasksAhead < n) __builtin_prefetch(objectOf(ids, k + 3 * kTasksAhead));
        if (k + 2 * kTasksAhead < n)
            if (const sch::Task* t = recordOf(k + 2 * kTasksAhead)) {
                __builtin_prefetch(t);
                __builtin_prefetch(&t->custom);
            }
        // Where the values go: an emptied list keeps its room.
        if (k + kTasksAhead < n)
            if (const sch::Task* t = recordOf(k + kTasksAhead); t && t->custom.capacity() != 0)
                __builtin_prefetch(t->custom.data(), 1);
        BuiltinTask* t = taskOf(ids[k]);
        // Custom text is stored as given and moves nothing: once the first task
        // has taken the value the whole way (its checks, the field's definition,
        // the notice of the change), the same value only needs to go into the
        // other tasks' records.
        if (k == 0 || !customText) t->setField(field, value);
        else t->model().assignCustomValue(field, value);
    }
}

bool BuiltinProject::canSetFieldOfTasksOnly(FieldId field) { return app_.isCustomText(field); }

void BuiltinProject::setFieldOfTasksOnly(const TaskIdSet& ids, FieldId field, std::string_view value) {
    if (!canSetFieldOfTasksOnly(field)) throw HostError(Code::MethodNotAvailable, "Method not available");
    // What emptying through the formula leaves besides the values: the
    // formula's text on the field's definition, and no formula in force.
    app_.customFieldSetFormula(field, "\"\"");
    app_.formulaFields_.erase(field);
    sch::Project& p = app_.project();
    // The first task takes the value the whole way (its checks, the notice of
    // the written field) before anything else changes; the others are then
    // only the records' texts.
    if (const long first = ids.least(); first >= 0) setFieldOfTasks({first}, field, value);
    sch::forEachTaskWithValues(p.tasks, 0, [&](size_t, sch::Task& t) {
        if (t.isNull || (t.uid == 0 && t.id == 0)) return;  // rows the emptying leaves alone
        const std::string_view want = ids.contains(t.id) ? value : std::string_view();
        // Text that would not change is left alone.
        if (const std::string* held = t.customValue(field); held ? *held == want : want.empty()) return;
        t.assignCustomValue(field, want);
    });
    app_.changed();
}

// ---------------------------------------------------------------- application

BuiltinApplication::BuiltinApplication() = default;
BuiltinApplication::~BuiltinApplication() = default;

sch::Project& BuiltinApplication::project() {
    if (!project_) throw HostError(Code::ObjectRequired, "No project is open");
    return *project_;
}

sch::Project* BuiltinApplication::model() { return file_ ? &file_->project() : nullptr; }

BuiltinTask& BuiltinApplication::task(int uid) {
    BuiltinTask* t = byUid_.get(uid);
    if (!t) throw HostError(Code::ObjectRequired, "No task has the unique ID " + std::to_string(uid));
    return *t;
}

void BuiltinApplication::openFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw HostError(Code::FileNotFound, "File not found: " + path);
    std::unique_ptr<sch::ProjectFile> file;
    try {
        file = sch::ProjectFile::load(path);
    } catch (const std::exception& e) {
        throw HostError(Code::ApplicationDefined, e.what());
    }
    openProject(std::move(file));
}

void BuiltinApplication::newProject() { openProject(sch::ProjectFile::createEmpty()); }

void BuiltinApplication::openProject(std::unique_ptr<sch::ProjectFile> file) {
    if (!file) throw HostError(Code::ObjectRequired, "No schedule to open");
    // Build everything for the new schedule before the open one is let go.
    auto view = std::make_unique<sch::View>(file->project());
    auto scheduler = std::make_unique<sch::Scheduler>(file->project());
    warnings_ = file->warnings();
    file_ = std::move(file);
    project_ = &file_->project();
    view_ = std::move(view);
    scheduler_ = std::move(scheduler);
    formulaFields_.clear();
    newestLink_.reset();
    takeWrittenFields();
    buildTasks();
    // A loop that came in through the file is named when the file opens, not
    // only left out silently at the first recalculation.
    try {
        for (auto& w : scheduler_->networkReport().warnings) warnings_.push_back(std::move(w));
    } catch (const std::exception&) {
        // Whatever stops the network here stops the recalculation too, which says so.
    }
    notify(HostChange::Project);
}

void BuiltinApplication::releaseCalculation() {
    if (scheduler_) scheduler_->releaseWork();
}

void BuiltinApplication::saveFile(const std::string& path) {
    sch::Project& p = project();
    const std::string target = path.empty() ? p.filePath : path;
    if (target.empty()) throw HostError(Code::ArgumentNotValid, "The schedule has no file name yet");
    try {
        file_->save(target);
    } catch (const std::exception& e) {
        throw HostError(Code::ApplicationDefined, e.what());
    }
    p.filePath = target;
    p.name = std::filesystem::path(target).filename().string();
    notify(HostChange::Project);
}

void BuiltinApplication::closeProject() {
    tasks_.clear();
    everyTask_.clear();
    pool_.clear();
    byUid_.clear();
    byId_.clear();
    byRow_.clear();
    idByRow_.clear();
    predecessorStart_.clear();
    predecessorIds_.clear();
    predecessorIndexCurrent_ = false;
    scheduler_.reset();
    view_.reset();
    project_ = nullptr;
    file_.reset();
    formulaFields_.clear();
    newestLink_.reset();
    takeWrittenFields();
    warnings_.clear();
    notify(HostChange::Project);
}

void BuiltinApplication::buildTasks() {
    sch::Project& p = project();
    p.reindex();
    // One object per task for as long as the schedule is open, in one block so
    // that walks stay close in memory; a task that left the rows keeps its object
    // (its calls then fail) so that no caller is left holding a dangling pointer.
    tasks_.clear();
    for (auto& t : pool_) t.alive_ = false;
    int maxId = 0, maxUid = -1;
    for (const sch::Task& t : p.tasks) {
        maxId = std::max(maxId, t.id);
        maxUid = std::max(maxUid, t.uid);
    }
    byUid_.reset(maxUid, p.tasks.size());
    if (pool_.empty()) everyTask_.reset(maxUid, p.tasks.size());
    byId_.assign(static_cast<size_t>(maxId) + 1, nullptr);
    byRow_.assign(p.tasks.size(), nullptr);
    idByRow_.assign(p.tasks.size(), 0);
    for (size_t row = 0; row < p.tasks.size(); ++row) {
        const sch::Task& t = p.tasks[row];
        if (t.uid == 0 && t.id == 0) continue;  // the project summary row
        if (t.isNull) continue;
        BuiltinTask* known = everyTask_.get(t.uid);
        if (!known) {
            known = &pool_.emplace_back(*this, t.uid);
            everyTask_.set(t.uid, known);
        }
        known->row_ = static_cast<std::uint32_t>(row);
        known->id_ = t.id;
        known->alive_ = true;
        byUid_.set(t.uid, known);
        if (t.id > 0) byId_[t.id] = known;
        byRow_[row] = known;
        idByRow_[row] = t.id;
        tasks_.push_back(known);
    }
    buildLinkIndex();
    // Made with the other tables by ID: the first walk by ID after an open
    // then finds it ready, while the link lists just made are near at hand.
    buildPredecessorIndex();
}

void BuiltinApplication::buildLinkIndex() {
    predecessorIndexCurrent_ = false;
    for (auto& t : pool_) {
        t.in_.clear();
        t.out_.clear();
    }
    // Sized before filling, in row order, so that neighbouring tasks' link lists
    // sit near each other in memory: walks touch them in that order.
    const auto& links = project().links;
    std::unordered_map<int, std::pair<int, int>> degree;  // UID -> (in, out)
    for (const auto& l : links) {
        ++degree[l.successorUid].first;
        ++degree[l.predecessorUid].second;
    }
    for (auto* t : tasks_) {
        const auto d = degree.find(t->uid_);
        if (d == degree.end()) continue;
        t->in_.reserve(static_cast<size_t>(d->second.first));
        t->out_.reserve(static_cast<size_t>(d->second.second));
    }
    const int n = static_cast<int>(links.size());
    linkNumbers_.reset(n);
    for (int i = 0; i < n; ++i) indexLink(i, i);
}

void BuiltinApplication::buildPredecessorIndex() {
    predecessorStart_.clear();
    predecessorIds_.clear();
    predecessorStart_.reserve(byId_.size() + 1);
    for (const BuiltinTask* t : byId_) {
        predecessorStart_.push_back(static_cast<std::int32_t>(predecessorIds_.size()));
        if (!t) continue;
        // An edge's row is its other task's row_, indexed with it.
        for (const BuiltinTask::Edge& e : t->in_) predecessorIds_.push_back(idByRow_[e.otherRow]);
    }
    predecessorStart_.push_back(static_cast<std::int32_t>(predecessorIds_.size()));
    predecessorIndexCurrent_ = true;
}

void BuiltinApplication::indexLink(int i, int number) {
    predecessorIndexCurrent_ = false;
    const sch::Link& l = project().links[i];
    // Links that cannot take part in the network stay in the file but not here.
    if (l.crossProject || l.predecessorUid == l.successorUid) return;
    BuiltinTask* from = byUid_.get(l.predecessorUid);
    BuiltinTask* to = byUid_.get(l.successorUid);
    if (!from || !to) return;
    from->out_.push_back({number, to->row_, to});
    to->in_.push_back({number, from->row_, from});
}

int BuiltinApplication::findLink(int fromUid, int toUid) {
    BuiltinTask* to = byUid_.get(toUid);
    if (!to) return -1;
    const auto& in = to->in_;
    // Newest first: a trial link is the last one added.
    for (auto e = in.rbegin(); e != in.rend(); ++e)
        if (e->other->uid_ == fromUid) return linkNumbers_.place(e->link);
    return -1;
}

void BuiltinApplication::removeLink(int i) {
    predecessorIndexCurrent_ = false;
    sch::Project& p = project();
    const sch::Link removed = p.links[static_cast<size_t>(i)];
    BuiltinTask& from = task(removed.predecessorUid);
    int number = -1;
    for (const auto& e : from.out_)
        if (linkNumbers_.place(e.link) == i) number = e.link;
    p.links.erase(p.links.begin() + i);
    if (number < 0) {
        // Not in the network (a link into another project): number everything anew.
        buildLinkIndex();
    } else {
        auto drop = [number](std::vector<BuiltinTask::Edge>& v) {
            v.erase(
                std::remove_if(v.begin(), v.end(), [number](const BuiltinTask::Edge& e) { return e.link == number; }),
                v.end());
        };
        drop(from.out_);
        drop(task(removed.successorUid).in_);
        linkNumbers_.remove(number);  // the later links keep their numbers
    }
    if (scheduler_) scheduler_->linkRemoved(removed);
}

void BuiltinApplication::rowsChanged() {
    project();
    buildTasks();
    view_->reset();
    if (scheduler_) scheduler_->networkChanged();
    datesMayHaveMoved();
    notify(HostChange::View);
}

void BuiltinApplication::datesMayHaveMoved() {
    if (calculation_ != 0 && scheduler_) hostCall([&] { scheduler_->recalculate(); });
    changed();
}

void BuiltinApplication::taskDatesMayHaveMoved(int uid) {
    if (scheduler_) scheduler_->taskChanged(uid);
    reportedDatesMayHaveMoved();
}

void BuiltinApplication::reportedDatesMayHaveMoved() {
    if (calculation_ != 0 && scheduler_) hostCall([&] { scheduler_->recalculateReported(); });
    changed();
}

void BuiltinApplication::changed() {
    if (undoneTo_) {
        changeCount_ = *undoneTo_;
        undoneTo_.reset();
    } else {
        ++changeCount_;
    }
    notify(HostChange::Data);
}

bool BuiltinApplication::isCustomText(FieldId field) {
    // A slack walk reads two or three fields in turn, each once per task.
    for (const auto& [id, text] : customTextCache_)
        if (id == field) return text;
    const sch::FieldInfo* f = sch::findField(field);
    const bool text = f && f->custom && (f->kind == sch::FieldKind::Text || f->kind == sch::FieldKind::OutlineCode);
    customTextCache_[nextCustomTextSlot_] = {field, text};
    nextCustomTextSlot_ = (nextCustomTextSlot_ + 1) % customTextCache_.size();
    return text;
}

void BuiltinApplication::notify(HostChange change) {
    // While screen updating is off, one data notice stands for all the writes
    // until it comes back on: a walk writes a field per task, and nothing is
    // shown meanwhile anyway.
    if (change == HostChange::Data && !screenUpdating_) {
        if (quietDataSent_) return;
        quietDataSent_ = true;
    } else if (change != HostChange::StatusBar) {
        quietDataSent_ = false;
    }
    if (listeners_.empty()) return;
    // Listeners may add or remove listeners while being told: removed ones are
    // blanked and swept once the outermost notice is done.
    ++notifying_;
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].first != 0) {
            const Listener listener = listeners_[i].second;  // the list may grow meanwhile
            listener(change);
        }
    if (--notifying_ == 0)
        listeners_.erase(
            std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l.first == 0; }),
            listeners_.end());
}

int BuiltinApplication::addListener(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void BuiltinApplication::removeListener(int handle) {
    for (auto& l : listeners_)
        if (l.first == handle) l.first = 0;
    if (notifying_ == 0)
        listeners_.erase(
            std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l.first == 0; }),
            listeners_.end());
}

void BuiltinApplication::setWindowGeometry(double top, double left, double width, double height) {
    top_ = top;
    left_ = left;
    width_ = width;
    height_ = height;
}

void BuiltinApplication::setActiveView(std::string_view name) {
    project();
    hostCall([&] { view_->setActiveView(name); });
    notify(HostChange::View);
}

std::string BuiltinApplication::activeViewName() const {
    return view_ ? view_->activeViewName() : std::string(sch::kGanttChart);
}

void BuiltinApplication::setStatusBar(std::string_view text) {
    status_.assign(text);  // set once per task in a walk: keeps its storage
    notify(HostChange::StatusBar);
}

void BuiltinApplication::setScreenUpdating(bool on) {
    screenUpdating_ = on;
    if (on) {
        quietDataSent_ = false;
        notify(HostChange::Data);
    }
}

void BuiltinApplication::setCalculation(int mode) {
    if (mode != 0 && mode != -1)
        throw HostError(Code::ArgumentNotValid, "The calculation mode " + std::to_string(mode) + " is not valid");
    calculation_ = mode;
}

void BuiltinApplication::calculateAll() {
    project();
    // Every change made through the host was reported to the scheduler.
    if (scheduler_) hostCall([&] { scheduler_->recalculateReported(); });
    changed();
}

HostProject* BuiltinApplication::activeProject() { return file_ ? &projectObject_ : nullptr; }

void BuiltinApplication::editModeProbe(int) {
    if (editMode_)
        throw HostError(Code::MethodNotAvailable, "The method is not available while a cell is being edited");
}

void BuiltinApplication::selectAll() {
    project();
    if (!view_->isGantt())
        throw HostError(Code::MethodNotAvailable, "The method is not available in the view " + view_->activeViewName());
    view_->selectAll();
    notify(HostChange::View);
}

void BuiltinApplication::selectSheet() {
    project();
    view_->selectAll();
    notify(HostChange::View);
}

void BuiltinApplication::outlineShowAllTasks() {
    project();
    view_->showAllTasks();
    notify(HostChange::View);
}

std::vector<HostTask*> BuiltinApplication::activeSelectionTasks() {
    sch::Project& p = project();
    std::vector<HostTask*> out;
    for (int row : view_->selectedRows()) {
        const sch::Task& t = p.tasks[row];
        if (t.isNull) continue;
        out.push_back(&task(t.uid));
    }
    if (out.empty()) throw HostError(Code::ObjectRequired, "No tasks are selected");
    return out;
}

void BuiltinApplication::filterEdit(std::string_view name, const FilterCriterion& first) {
    project();
    sch::FilterDefinition f;
    f.name = std::string(name);
    f.criteria.push_back(first);
    hostCall([&] { view_->defineFilter(f); });
}

void BuiltinApplication::filterAddCriterion(std::string_view name, const FilterCriterion& criterion) {
    project();
    hostCall([&] { view_->addCriterion(name, criterion); });
}

void BuiltinApplication::filterApply(std::string_view name) {
    project();
    hostCall([&] { view_->applyFilter(name); });
    notify(HostChange::View);
}

void BuiltinApplication::sort(std::string_view key1, bool ascending1, std::string_view key2, bool ascending2,
                              bool renumber, bool keepOutline) {
    project();
    std::vector<sch::SortKey> keys{{fieldNameToFieldConstant(key1), ascending1}};
    if (!key2.empty()) keys.push_back({fieldNameToFieldConstant(key2), ascending2});
    hostCall([&] { view_->sort(keys, renumber, keepOutline); });
    if (renumber) {
        buildTasks();
        if (scheduler_) scheduler_->networkChanged();
    }
    notify(HostChange::View);
}

FieldId BuiltinApplication::fieldNameToFieldConstant(std::string_view name, int type) {
    if (type != 0) throw HostError(Code::ArgumentNotValid, "Only task fields (type 0) can be looked up");
    const sch::FieldInfo* f = file_ ? sch::fieldByName(name, file_->project()) : sch::findField(name);
    if (!f) throw HostError(Code::ArgumentNotValid, "The field \"" + std::string(name) + "\" does not exist");
    return f->id;
}

std::set<FieldId> BuiltinApplication::takeWrittenFields() {
    lastWritten_ = -1;
    return std::exchange(writtenFields_, {});
}

std::string BuiltinApplication::customFieldGetName(FieldId field) {
    hostCall([&] { return sch::fieldInfo(field); });
    const sch::FieldDefinition* d = file_ ? file_->project().fieldDefinition(field) : nullptr;
    return d ? d->alias : std::string();
}

void BuiltinApplication::customFieldSetFormula(FieldId field, std::string_view formula) {
    sch::Project& p = project();
    const sch::FieldInfo& f = hostCall([&]() -> const sch::FieldInfo& { return sch::fieldInfo(field); });
    if (!f.custom) throw HostError(Code::ArgumentNotValid, "The field " + f.name + " cannot hold a formula");
    hostCall([&] { return sch::Formula::parse(formula, p); });
    p.ensureFieldDefinition(field, f.name).formula = std::string(formula);
}

void BuiltinApplication::customFieldProperties(FieldId field, int attribute, int summaryCalc, bool, bool) {
    sch::Project& p = project();
    const sch::FieldInfo& f = hostCall([&]() -> const sch::FieldInfo& { return sch::fieldInfo(field); });
    if (!f.custom) throw HostError(Code::ArgumentNotValid, "The field " + f.name + " has no custom properties");
    if ((attribute != 0 && attribute != 1) || (summaryCalc != 10 && summaryCalc != 11))
        throw HostError(Code::ArgumentNotValid, "Field properties " + std::to_string(attribute) + "/" +
                                                    std::to_string(summaryCalc) + " are not supported");
    if (attribute == 0) {
        formulaFields_.erase(field);  // the computed values stay as plain values
        return;
    }
    const sch::FieldDefinition* d = p.fieldDefinition(field);
    if (!d || d->formula.empty()) throw HostError(Code::MethodNotAvailable, "The field " + f.name + " has no formula");
    const sch::Formula formula = hostCall([&] { return sch::Formula::parse(d->formula, p); });
    const bool text = f.kind == sch::FieldKind::Text || f.kind == sch::FieldKind::OutlineCode;
    auto check = [&](const std::string& v) {
        if (text) {
            if (v.size() > sch::kMaxTextFieldLength && sch::characterCount(v) > sch::kMaxTextFieldLength)
                throw HostError(Code::ArgumentNotValid, "The formula of " + f.name + " gives more than " +
                                                            std::to_string(sch::kMaxTextFieldLength) + " characters");
        } else {
            hostCall([&] { sch::parseFieldValue(p, f, v); });
        }
    };
    auto computed = [&](const sch::Task& t) {
        return !t.isNull && !(t.uid == 0 && t.id == 0) && (!t.summary || summaryCalc == 11);
    };
    auto write = [&](sch::Task& t, const std::string& v) {
        // Emptying a field in every task mostly meets tasks where it is empty
        // already: text that would not change is left alone.
        if (text) {
            const std::string* held = t.customValue(field);
            if (held ? *held == v && p.fieldDefinition(field) : v.empty()) return;
        }
        sch::setFieldText(p, t, field, v);
        // Custom text is no input of the schedule.
        if (scheduler_ && !isCustomText(field)) scheduler_->taskChanged(t.uid);
    };
    if (!formula.readsFields()) {
        // The same value for every task: worked out and checked once.
        const std::string v = hostCall([&] { return formula.evaluate(p, sch::Task{}); });
        check(v);
        // An emptying reads every task's values, most often to find them empty.
        sch::forEachTaskWithValues(p.tasks, 0, [&](size_t, sch::Task& t) {
            if (computed(t)) write(t, v);
        });
    } else {
        // Compute every row first, then write, so one bad value changes nothing.
        std::vector<std::pair<sch::Task*, std::string>> values;
        for (sch::Task& t : p.tasks)
            if (computed(t)) values.emplace_back(&t, hostCall([&] { return formula.evaluate(p, t); }));
        for (const auto& entry : values) check(entry.second);
        for (auto& [t, v] : values) write(*t, v);
    }
    formulaFields_.insert(field);
    if (movesDates(field)) reportedDatesMayHaveMoved();
    else changed();
}

}  // namespace nodrava::host
