#pragma once
// What the parts of the scheduler share: the network, the task calendars and
// the dates of the passes, kept in one place so that each pass reads the same
// arrays. Private to the scheduler's own files.

#include "schedule/Calendar.h"
#include "schedule/CpmNetwork.h"
#include "schedule/Scheduler.h"

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nodrava::schedule {

namespace scheduler_state {

constexpr DateTime kNone = std::numeric_limits<DateTime>::min();
constexpr DateTime kOpen = std::numeric_limits<DateTime>::max();
// About a hundred years of minutes: longer durations and lags are typing errors.
constexpr std::int64_t kMaxMinutes = 100LL * 366 * 1440;
static_assert(kMaxMinutes <= std::numeric_limits<LagMinutes>::max());

inline std::string taskLabel(const Task& t) { return "Task " + std::to_string(t.id) + " \"" + t.name + "\""; }

inline bool completed(const Task& t) { return t.actualFinish.has_value(); }

// A task scheduled by hand keeps the dates the planner gave it; files keep
// them as ManualStart and ManualFinish, tasks made here only as their dates.
inline const OptDate& manualStartOf(const Task& t) { return t.manualStart ? t.manualStart : t.start; }
inline const OptDate& manualFinishOf(const Task& t) { return t.manualFinish ? t.manualFinish : t.finish; }

// What the passes read of a task; a recalculation after link changes only
// compares these to find the tasks whose own data changed too.
struct TaskInputs {
    std::int64_t duration = 0;
    int durationFormat = 0;
    int constraint = 0;
    OptDate constraintDate, deadline, actualStart, actualFinish, start, finish;
    bool manual = false, milestone = false;
    int calendarUid = -1;
    OptMinutes remaining;
    int percent = 0;
    friend bool operator==(const TaskInputs&, const TaskInputs&) = default;
};

inline TaskInputs inputsOf(const Task& t) {
    TaskInputs in;
    in.duration = t.duration;
    in.durationFormat = t.durationFormat;
    in.constraint = static_cast<int>(t.constraintType);
    in.constraintDate = t.constraintDate;
    in.deadline = t.deadline;
    in.actualStart = t.actualStart;
    in.actualFinish = t.actualFinish;
    in.manual = t.manual;
    if (t.manual) {
        in.start = manualStartOf(t);
        in.finish = manualFinishOf(t);
    }
    in.milestone = t.milestone;
    in.calendarUid = t.calendarUid;
    in.remaining = t.remainingDuration;
    in.percent = t.percentComplete;
    return in;
}

// The same comparison without building a copy first.
inline bool sameInputs(const Task& t, const TaskInputs& in) {
    return t.duration == in.duration && t.durationFormat == in.durationFormat &&
           static_cast<int>(t.constraintType) == in.constraint && t.constraintDate == in.constraintDate &&
           t.deadline == in.deadline && t.actualStart == in.actualStart && t.actualFinish == in.actualFinish &&
           t.manual == in.manual && (!t.manual || (manualStartOf(t) == in.start && manualFinishOf(t) == in.finish)) &&
           t.milestone == in.milestone && t.calendarUid == in.calendarUid && t.remainingDuration == in.remaining &&
           t.percentComplete == in.percent;
}

// The shape of the network and the project settings: a change here means a rebuild.
struct Shape {
    size_t tasks = 0, links = 0, calendars = 0, assignments = 0, resources = 0;
    OptDate projectStart;
    int projectCalendar = -1, criticalSlackLimit = 0, minutesPerDay = 0;
    bool multipleCriticalPaths = false;
    std::vector<std::pair<int, std::int64_t>> outline;  // uid, level (and null/active/summary folded in)
    friend bool operator==(const Shape&, const Shape&) = default;
};

// The level in 64 bits beside the three flags: any level of a file fits, and no
// level can pass for a flag.
inline std::int64_t outlineKey(const Task& t) {
    return static_cast<std::int64_t>(t.outlineLevel) * 8 + (t.isNull ? 1 : 0) + (t.active ? 0 : 2) +
           (t.summary ? 4 : 0);
}

inline Shape shapeOf(const Project& p) {
    Shape s;
    s.tasks = p.tasks.size();
    s.links = p.links.size();
    s.calendars = p.calendars.size();
    s.assignments = p.assignments.size();
    s.resources = p.resources.size();
    s.projectStart = p.startDate;
    s.projectCalendar = p.calendarUid;
    s.criticalSlackLimit = p.criticalSlackLimit;
    s.minutesPerDay = p.minutesPerDay;
    s.multipleCriticalPaths = p.multipleCriticalPaths;
    s.outline.reserve(p.tasks.size());
    for (const auto& t : p.tasks) s.outline.emplace_back(t.uid, outlineKey(t));
    return s;
}

// Project-level parts of the shape, without the per-task outline.
inline bool sameSettings(const Shape& a, const Project& p) {
    return a.tasks == p.tasks.size() && a.links == p.links.size() && a.calendars == p.calendars.size() &&
           a.assignments == p.assignments.size() && a.resources == p.resources.size() &&
           a.projectStart == p.startDate && a.projectCalendar == p.calendarUid &&
           a.criticalSlackLimit == p.criticalSlackLimit && a.minutesPerDay == p.minutesPerDay &&
           a.multipleCriticalPaths == p.multipleCriticalPaths;
}

// What the passes ask of a task most often, in one byte per task, so that the
// hot loops need not touch the (large) task records.
enum TaskFlag : std::uint8_t {
    kDone = 1,         // actual finish
    kStarted = 2,      // actual start
    kManualDates = 4,  // scheduled by hand with both dates
    kManual = 8,
    kConstrained = 16,  // a constraint with a date
    kDeadline = 32,
    kAlap = 64,  // as late as possible, not started, not manual
};

inline std::uint8_t flagsOf(const Task& t) {
    std::uint8_t f = 0;
    if (t.actualFinish) f |= kDone;
    if (t.actualStart) f |= kStarted;
    if (t.manual) f |= kManual;
    if (t.manual && manualStartOf(t) && manualFinishOf(t)) f |= kManualDates;
    if (t.constraintDate && t.constraintType != ConstraintType::AsSoonAsPossible &&
        t.constraintType != ConstraintType::AsLateAsPossible)
        f |= kConstrained;
    if (t.deadline) f |= kDeadline;
    if (t.constraintType == ConstraintType::AsLateAsPossible && !t.actualStart && !t.manual) f |= kAlap;
    return f;
}

}  // namespace scheduler_state

// The scheduler's state and its parts; each group of members below is defined
// in the file named beside it.
struct Scheduler::Impl {
    Project& p;
    SchedulerOptions opt;
    CpmNetwork net;
    bool built = false;
    bool full = true;           // next recalculation rebuilds and runs every node
    bool allTasks = false;      // next recalculation runs every node on the network as it is
    std::vector<int> seedsFwd;  // nodes whose inputs changed since the last run
    std::vector<int> seedsBwd;
    // The link added last and the seed counts before it: taken out again with
    // nothing in between (a trial link), it leaves no edge and no seed behind,
    // so the next recalculation has nothing to redo. Scheduler.cpp.
    struct NewestLink {
        int edge = -1;
        size_t seedsFwd = 0, seedsBwd = 0;
    } newestLink;
    bool dropTrial(int edge);
    scheduler_state::Shape shape;
    std::vector<scheduler_state::TaskInputs> inputs;
    ScheduleReport lastReport;

    std::vector<WorkCalendar> cals;
    std::unordered_map<int, size_t> calIndex;
    size_t projectCal = 0, elapsedCal = 0;
    // Per task index: the calendar that places its work (task, resource or
    // project calendar), the one its links' lags run on (task or project), and
    // the one its slack is counted on (the same, but elapsed for elapsed tasks).
    std::vector<std::uint32_t> schedCal, lagCal, slackCal;  // places in cals
    bool oneSlackCal = true;                                // every task's slack on the same calendar
    std::vector<std::int64_t> dur;                          // per task index
    std::vector<std::uint8_t> tflags;                       // per task index, TaskFlag bits
    std::vector<std::uint8_t> doneLeaf;                     // per node: a finished leaf task

    // Per node: early and late dates. Summary start nodes hold the bounds their
    // links put on every subtask (es, ef) and the subtasks' earliest late start
    // and latest late finish (ls, lf); summary finish nodes hold the subtasks'
    // earliest early start and latest early finish (es, ef) and the bounds
    // their links put on the subtasks' late dates (ls, lf).
    std::vector<DateTime> es, ef, ls, lf;
    // Working totals of es and ef on the node's own calendar, for the slack.
    std::vector<std::int64_t> wes, wef;
    // Summary finish nodes: limits from the summary's own deadline and
    // constraints (and those above it) on the late finish of its subtasks, and
    // on the late start of the ones that start first.
    std::vector<DateTime> capF, capS;
    DateTime pf = 0;
    bool anyAlap = false;
    bool loopsPresent = false;    // links left out of a loop may count again after any change
    std::vector<char> alapFixed;  // per node: second forward pass keeps late dates
    // Tasks scheduled by their assignments (readWorkSpans): per task index a
    // flag, and each assignment's calendar and working minutes.
    struct WorkSpan {
        size_t cal;
        std::int64_t minutes;
    };
    std::unordered_map<int, size_t> byWorkTask;  // candidates while rebuilding: UID -> index
    std::vector<char> byWork;
    std::unordered_map<size_t, std::vector<WorkSpan>> workSpans;

    // Per task index: working minutes of the splits in its work still to do (SplitWork.cpp).
    std::vector<std::int64_t> splitGap;
    std::unordered_map<size_t, std::vector<size_t>> splitAssignments;  // task index -> assignment indices
    // Assignment index -> its work still to do as the file held it, before the first move.
    std::unordered_map<size_t, std::vector<TimephasedWork>> splitAsRead;

    // Scratch marks of the incremental passes, kept zero between runs so that a
    // run costs what it touches, not the size of the network.
    std::vector<char> fwdMark, bwdMark, touchMark, rewriteMark;
    std::vector<int> touchedNodes, rewriteTasks, movedFwd;
    std::vector<int> pendingTasks;  // UIDs the host reported changed since the last run
    bool scratchDirty = false;      // marks above not all zero

    Impl(Project& project, SchedulerOptions o) : p(project), opt(o) {}

    const Task& taskOfNode(int v) const { return p.tasks[static_cast<size_t>(net.taskOf[static_cast<size_t>(v)])]; }
    const WorkCalendar& schedCalOf(int v) const {
        return cals[schedCal[static_cast<size_t>(net.taskOf[static_cast<size_t>(v)])]];
    }
    const WorkCalendar& lagCalOf(int v) const {
        return cals[lagCal[static_cast<size_t>(net.taskOf[static_cast<size_t>(v)])]];
    }

    // The same from a node's own list; `to` is the successor's node.
    DateTime lagged(const CpmAdj& a, int to, DateTime x, int sign) const {
        const std::int64_t lag = a.lag * sign;
        if (lag == 0) return x;
        if (a.elapsedLag) return x + lag;
        return lagCalOf(to).addWork(x, lag);
    }

    DateTime lagged(const CpmEdge& e, DateTime x, int sign) const {
        const std::int64_t lag = e.lag * sign;
        if (lag == 0) return x;
        if (e.elapsedLag) return x + lag;
        return lagCalOf(e.to).addWork(x, lag);
    }

    template <class F>
    void withTask(int v, F&& f) {
        try {
            f();
        } catch (const ScheduleError& e) {
            const std::string what = e.what();
            if (what.rfind("Task ", 0) == 0) throw;
            throw ScheduleError(scheduler_state::taskLabel(taskOfNode(v)) + ": " + what);
        }
    }

    // ----- network and order (SchedulerNetwork.cpp) -----
    void rebuild();
    void readDuration(size_t i);
    // Works out (and checks) the lag of a link edge in minutes; percent lags
    // follow the predecessor's duration.
    void computeLag(int edge);
    void computeLagsFrom(int node);
    // What the network as read holds that the calculation leaves out: loops
    // (already broken in `net`) and links into other projects.
    ScheduleReport describe(const std::vector<std::vector<int>>& loops) const;

    // ----- task calendars (TaskCalendars.cpp) -----
    size_t calendarFor(int uid);
    // The project and elapsed calendars, and every task on the project calendar.
    void resetCalendars();
    // Work resources with a calendar of their own: UID -> calendar UID.
    std::unordered_map<int, int> resourceCalendars() const;
    // Per task UID the calendar its work resources share; -2 where they differ.
    std::unordered_map<int, int> taskResourceCalendars(const std::unordered_map<int, int>& resourceCalendar) const;
    // The calendars of task index i: its own, its resources' or the project's.
    void chooseCalendars(size_t i, const std::unordered_map<int, int>& taskResourceCalendar);
    void readWorkSpans(const std::unordered_map<int, int>& resourceCalendar);

    // ----- split tasks (SplitWork.cpp) -----
    // The splits of each task's work still to do, from its assignments' work by time.
    void readSplits();
    // A split task that moved: its assignments' planned work laid out again from its new start.
    void moveSplits(size_t ti, DateTime start);

    // ----- forward pass (ForwardPass.cpp) -----
    struct Bounds {
        DateTime start = scheduler_state::kNone, finish = scheduler_state::kNone;
        bool any = false;
    };
    DateTime finishThrough(const CpmAdj& a, int v, DateTime from) const;
    Bounds gatherForward(int v) const;
    void forwardLeaf(int v);
    void forwardNode(int v);
    DateTime projectFinish() const;

    // ----- backward pass (BackwardPass.cpp) -----
    void backwardLeaf(int v);
    void gatherBackward(int v, DateTime& lateF, DateTime& lateS, bool& any, const WorkCalendar* leafCal = nullptr,
                        std::int64_t leafDuration = 0) const;
    void backwardNode(int v);

    // ----- as late as possible (AsLateAsPossible.cpp) -----
    // Tasks kept as late as possible take their late dates, and their successors follow.
    void runAlapPass(const std::vector<int>& order);

    // ----- slack and the results written to the tasks (Slack.cpp) -----
    void cacheWork(size_t v);
    void writeLeaf(size_t ti);
    void writeSummary(size_t ti);
    void writeAll();
    void writeProjectFinish();

    // ----- recalculation after small changes (IncrementalRecalc.cpp) -----
    void touch(int v);
    void markRewrite(int ti);
    void clearScratch();
    bool runIncremental();
    bool noteTask(size_t ti);

    // ----- one recalculation (Scheduler.cpp) -----
    void releaseWork();
    void runFull();
    ScheduleReport recalculate(bool reported);
    ScheduleReport fullRun();
};

}  // namespace nodrava::schedule
