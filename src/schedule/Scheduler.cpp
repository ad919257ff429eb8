#include "schedule/Scheduler.h"

#include "schedule/Calendar.h"
#include "schedule/CpmNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <unordered_map>

namespace nodrava::schedule {

namespace {

constexpr DateTime kNone = std::numeric_limits<DateTime>::min();
constexpr DateTime kOpen = std::numeric_limits<DateTime>::max();
// About a hundred years of minutes: longer durations and lags are typing errors.
constexpr std::int64_t kMaxMinutes = 100LL * 366 * 1440;

std::string taskLabel(const Task& t) { return "Task " + std::to_string(t.id) + " \"" + t.name + "\""; }

bool completed(const Task& t) { return t.actualFinish.has_value(); }

// What the passes read of a task; a recalculation after link changes only
// compares these to find the tasks whose own data changed too.
struct TaskInputs {
    std::int64_t duration = 0;
    int durationFormat = 0;
    int constraint = 0;
    OptDate constraintDate, deadline, actualStart, actualFinish, start, finish;
    bool manual = false, milestone = false;
    int calendarUid = -1;
    std::optional<std::int64_t> remaining;
    int percent = 0;
    friend bool operator==(const TaskInputs&, const TaskInputs&) = default;
};

TaskInputs inputsOf(const Task& t) {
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
        in.start = t.start;
        in.finish = t.finish;
    }
    in.milestone = t.milestone;
    in.calendarUid = t.calendarUid;
    in.remaining = t.remainingDuration;
    in.percent = t.percentComplete;
    return in;
}

// The same comparison without building a copy first.
bool sameInputs(const Task& t, const TaskInputs& in) {
    return t.duration == in.duration && t.durationFormat == in.durationFormat &&
           static_cast<int>(t.constraintType) == in.constraint && t.constraintDate == in.constraintDate &&
           t.deadline == in.deadline && t.actualStart == in.actualStart && t.actualFinish == in.actualFinish &&
           t.manual == in.manual && (!t.manual || (t.start == in.start && t.finish == in.finish)) &&
           t.milestone == in.milestone && t.calendarUid == in.calendarUid && t.remainingDuration == in.remaining &&
           t.percentComplete == in.percent;
}

// The shape of the network and the project settings: a change here means a rebuild.
struct Shape {
    size_t tasks = 0, links = 0, calendars = 0, assignments = 0, resources = 0;
    OptDate projectStart;
    int projectCalendar = -1, criticalSlackLimit = 0, minutesPerDay = 0;
    bool multipleCriticalPaths = false;
    std::vector<std::pair<int, int>> outline;  // uid, level (and null/active folded in)
    friend bool operator==(const Shape&, const Shape&) = default;
};

int outlineKey(const Task& t) {
    return (t.isNull ? 1000 : 0) + (t.active ? 0 : 2000) + (t.summary ? 4000 : 0) + t.outlineLevel;
}

Shape shapeOf(const Project& p) {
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
bool sameSettings(const Shape& a, const Project& p) {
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

std::uint8_t flagsOf(const Task& t) {
    std::uint8_t f = 0;
    if (t.actualFinish) f |= kDone;
    if (t.actualStart) f |= kStarted;
    if (t.manual) f |= kManual;
    if (t.manual && t.start && t.finish) f |= kManualDates;
    if (t.constraintDate && t.constraintType != ConstraintType::AsSoonAsPossible &&
        t.constraintType != ConstraintType::AsLateAsPossible)
        f |= kConstrained;
    if (t.deadline) f |= kDeadline;
    if (t.constraintType == ConstraintType::AsLateAsPossible && !t.actualStart && !t.manual) f |= kAlap;
    return f;
}

}  // namespace

struct Scheduler::Impl {
    Project& p;
    SchedulerOptions opt;
    CpmNetwork net;
    bool built = false;
    bool full = true;            // next recalculation rebuilds and runs every node
    bool allTasks = false;       // next recalculation runs every node on the network as it is
    std::vector<int> seedsFwd;   // nodes whose inputs changed since the last run
    std::vector<int> seedsBwd;
    Shape shape;
    std::vector<TaskInputs> inputs;
    ScheduleReport lastReport;

    std::vector<WorkCalendar> cals;
    std::unordered_map<int, size_t> calIndex;
    size_t projectCal = 0, elapsedCal = 0;
    // Per task index: the calendar that places its work (task, resource or
    // project calendar), the one its links' lags run on (task or project), and
    // the one its slack is counted on (the same, but elapsed for elapsed tasks).
    std::vector<size_t> schedCal, lagCal, slackCal;
    bool oneSlackCal = true;  // every task's slack on the same calendar
    std::vector<std::int64_t> dur;         // per task index
    std::vector<std::uint8_t> tflags;      // per task index, TaskFlag bits
    std::vector<std::uint8_t> doneLeaf;    // per node: a finished leaf task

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
    bool loopsPresent = false;  // links left out of a loop may count again after any change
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

    Impl(Project& project, SchedulerOptions o) : p(project), opt(o) {}

    const Task& taskOfNode(int v) const { return p.tasks[static_cast<size_t>(net.taskOf[static_cast<size_t>(v)])]; }
    const WorkCalendar& schedCalOf(int v) const { return cals[schedCal[static_cast<size_t>(net.taskOf[static_cast<size_t>(v)])]]; }
    const WorkCalendar& lagCalOf(int v) const { return cals[lagCal[static_cast<size_t>(net.taskOf[static_cast<size_t>(v)])]]; }

    size_t calendarFor(int uid) {
        const auto it = calIndex.find(uid);
        if (it != calIndex.end()) return it->second;
        const Calendar* c = p.calendarByUid(uid);
        if (!c) return projectCal;
        cals.emplace_back(p, c);
        calIndex.emplace(uid, cals.size() - 1);
        return cals.size() - 1;
    }

    void rebuild() {
        p.reindex();
        net.build(p);
        cals.clear();
        calIndex.clear();
        cals.push_back(WorkCalendar(p, p.calendarByUid(p.calendarUid)));
        projectCal = 0;
        calIndex.emplace(p.calendarUid, 0);
        cals.push_back(WorkCalendar::elapsed());
        elapsedCal = 1;
        const size_t n = p.tasks.size();
        schedCal.assign(n, projectCal);
        lagCal.assign(n, projectCal);
        slackCal.assign(n, projectCal);
        // A task without its own calendar works when its work resources do; the
        // engine follows them when they share one calendar.
        std::unordered_map<int, int> resourceCalendar;
        for (const auto& r : p.resources)
            if (r.isWork && r.calendarUid >= 0) resourceCalendar.emplace(r.uid, r.calendarUid);
        std::unordered_map<int, int> taskResourceCalendar;  // -2: resources on different calendars
        for (const auto& a : p.assignments) {
            const auto rc = resourceCalendar.find(a.resourceUid);
            if (rc == resourceCalendar.end()) continue;
            const auto [it, fresh] = taskResourceCalendar.emplace(a.taskUid, rc->second);
            if (!fresh && it->second != rc->second) it->second = -2;
        }
        dur.assign(n, 0);
        tflags.assign(n, 0);
        inputs.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Task& t = p.tasks[i];
            inputs[i] = inputsOf(t);
            tflags[i] = flagsOf(t);
            if (t.calendarUid >= 0 && p.calendarByUid(t.calendarUid)) {
                lagCal[i] = schedCal[i] = calendarFor(t.calendarUid);
            } else if (!taskResourceCalendar.empty()) {
                const auto rc = taskResourceCalendar.find(t.uid);
                if (rc != taskResourceCalendar.end() && rc->second >= 0 && p.calendarByUid(rc->second))
                    schedCal[i] = calendarFor(rc->second);
                else if (rc != taskResourceCalendar.end() && rc->second == -2 &&
                         !DurationFormat::isElapsed(t.durationFormat))
                    byWorkTask.emplace(t.uid, i);
            }
            slackCal[i] = lagCal[i];
            if (DurationFormat::isElapsed(t.durationFormat)) slackCal[i] = schedCal[i] = elapsedCal;
            readDuration(i);
        }
        readWorkSpans(resourceCalendar);
        oneSlackCal = std::all_of(slackCal.begin(), slackCal.end(), [&](size_t c) { return c == slackCal.front(); });
        for (size_t ei = 0; ei < net.edges.size(); ++ei) computeLag(static_cast<int>(ei));
        const size_t nodes = static_cast<size_t>(net.nodeCount());
        es.assign(nodes, 0);
        ef.assign(nodes, 0);
        wes.assign(nodes, 0);
        wef.assign(nodes, 0);
        capF.assign(nodes, kOpen);
        capS.assign(nodes, kOpen);
        ls.assign(nodes, 0);
        lf.assign(nodes, 0);
        alapFixed.assign(nodes, 0);
        doneLeaf.assign(nodes, 0);
        for (size_t v = 0; v < nodes; ++v)
            doneLeaf[v] = net.kind[v] == NodeKind::Leaf && (tflags[static_cast<size_t>(net.taskOf[v])] & kDone);
        shape = shapeOf(p);
        built = true;
    }

    // A task whose work resources keep different calendars finishes when its
    // last assignment does: each assignment's work, at its units, runs on its
    // resource's calendar from the task's start. Taken only where every work
    // assignment gives its work and units and none has begun.
    void readWorkSpans(const std::unordered_map<int, int>& resourceCalendar) {
        workSpans.clear();
        byWork.assign(p.tasks.size(), 0);
        if (byWorkTask.empty()) return;
        std::unordered_map<size_t, std::vector<WorkSpan>> spans;
        std::vector<char> unusable(p.tasks.size(), 0);
        for (const auto& a : p.assignments) {
            const auto task = byWorkTask.find(a.taskUid);
            const auto rc = resourceCalendar.find(a.resourceUid);
            if (task == byWorkTask.end() || rc == resourceCalendar.end()) continue;
            const size_t ti = task->second;
            const bool begun = a.remainingWork && a.work && *a.remainingWork != *a.work;
            if (!a.work || *a.work <= 0 || !(a.units > 0) || begun || !p.calendarByUid(rc->second)) {
                unusable[ti] = 1;
                continue;
            }
            const double minutes = static_cast<double>(*a.work) / a.units;
            if (minutes > static_cast<double>(kMaxMinutes)) {
                unusable[ti] = 1;
                continue;
            }
            spans[ti].push_back({calendarFor(rc->second), std::llround(minutes)});
        }
        for (auto& [ti, list] : spans) {
            if (unusable[ti] || list.size() < 2) continue;
            byWork[ti] = 1;
            workSpans.emplace(ti, std::move(list));
        }
        byWorkTask.clear();
    }

    void readDuration(size_t i) {
        const Task& t = p.tasks[i];
        if (net.startNode[i] < 0) return;
        if (t.duration < 0 || t.duration > kMaxMinutes)
            throw ScheduleError(taskLabel(t) + ": the duration is out of range");
        dur[i] = t.duration;
    }

    // Works out (and checks) the lag of a link edge in minutes; percent lags
    // follow the predecessor's duration.
    void computeLag(int edge) {
        const CpmEdge& e = net.edges[static_cast<size_t>(edge)];
        if (e.structural) return;
        if (e.link.linkLag == 0) {
            net.setLag(edge, 0);
            return;
        }
        Link l;
        l.type = e.link.type;
        l.lagFormat = e.link.lagFormat;
        l.linkLag = e.link.linkLag;
        const double m = l.lagMinutes(dur[static_cast<size_t>(net.taskOf[static_cast<size_t>(e.from)])]);
        if (!std::isfinite(m) || std::fabs(m) > static_cast<double>(kMaxMinutes))
            throw ScheduleError("The lag of the link from " + taskLabel(taskOfNode(e.from)) + " to " +
                                taskLabel(taskOfNode(e.to)) + " is out of range");
        net.setLag(edge, std::llround(m));
    }

    void computeLagsFrom(int node) {
        for (int ei : net.outEdgeIds(static_cast<size_t>(node))) computeLag(ei);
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

    // ----- forward pass -----

    struct Bounds {
        DateTime start = kNone, finish = kNone;
        bool any = false;
    };

    Bounds gatherForward(int v) const {
        Bounds b;
        for (const CpmAdj& a : net.inAdj[static_cast<size_t>(v)]) {
            if (!a.ok) continue;
            const auto u = static_cast<size_t>(a.node);
            if (a.structural) {  // the bounds of the summary above
                b.start = std::max(b.start, es[u]);
                b.finish = std::max(b.finish, ef[u]);
                b.any = b.any || es[u] != kNone || ef[u] != kNone;
                continue;
            }
            b.any = true;
            switch (a.type) {
                case LinkType::FS: b.start = std::max(b.start, lagged(a, v, ef[u], 1)); break;
                case LinkType::SS: b.start = std::max(b.start, lagged(a, v, es[u], 1)); break;
                case LinkType::FF: b.finish = std::max(b.finish, lagged(a, v, ef[u], 1)); break;
                case LinkType::SF: b.finish = std::max(b.finish, lagged(a, v, es[u], 1)); break;
            }
        }
        return b;
    }

    void forwardLeaf(int v) {
        const auto vi = static_cast<size_t>(v);
        const size_t ti = static_cast<size_t>(net.taskOf[vi]);
        const Task& t = p.tasks[ti];
        const WorkCalendar& cal = cals[schedCal[ti]];
        const std::int64_t d = dur[ti];
        if (alapFixed[vi]) {
            es[vi] = ls[vi];
            ef[vi] = lf[vi];
            return;
        }
        const std::uint8_t fl = tflags[ti];
        if (fl & kManualDates) {
            es[vi] = *t.start;
            ef[vi] = *t.finish;
            return;
        }
        if (fl & kStarted) {
            es[vi] = *t.actualStart;
            ef[vi] = t.actualFinish ? *t.actualFinish : cal.addWork(*t.actualStart, d);
            return;
        }
        Bounds b = gatherForward(v);
        DateTime start = b.start;
        if (p.startDate) start = std::max(start, *p.startDate);
        if (start == kNone) start = b.finish != kNone ? cal.subWork(b.finish, d) : 0;
        DateTime finish = b.finish;
        const bool honour = opt.honorConstraints;
        const OptDate& cd = t.constraintDate;
        const ConstraintType ct = (fl & kConstrained) ? t.constraintType : ConstraintType::AsSoonAsPossible;
        bool forcedStart = false, forcedFinish = false;
        switch (ct) {
            case ConstraintType::StartNoEarlierThan: start = std::max(start, *cd); break;
            case ConstraintType::FinishNoEarlierThan: finish = std::max(finish, *cd); break;
            case ConstraintType::MustStartOn:
                if (honour) forcedStart = true;
                else start = std::max(start, *cd);
                break;
            case ConstraintType::MustFinishOn:
                if (honour) forcedFinish = true;
                else finish = std::max(finish, *cd);
                break;
            default: break;
        }
        auto normaliseStart = [&](DateTime x) {
            // A milestone that follows work ending at the close of a day stays there.
            if (d == 0 && b.any && cal.prevWorkFinish(x) == x) return x;
            return cal.nextWorkStart(x);
        };
        DateTime s, f;
        if (forcedStart) {
            s = normaliseStart(*cd);
            f = cal.addWork(s, d);
        } else if (forcedFinish) {
            f = *cd;
            s = cal.subWork(f, d);
        } else {
            // normaliseStart(start) and the finish from one working total.
            const std::int64_t ws = cal.workAt(start);
            s = (d == 0 && b.any && cal.atWorkFinish(ws) == start) ? start : cal.atWorkStart(ws);
            f = d == 0 ? s : cal.atWorkFinish(ws + d);
            if (byWork[ti] && d > 0 && finish == kNone) {
                // Each assignment from the task's start on its own calendar.
                s = kOpen;
                f = kNone;
                for (const WorkSpan& w : workSpans.at(ti)) {
                    const WorkCalendar& rc = cals[w.cal];
                    const DateTime as = rc.nextWorkStart(start);
                    s = std::min(s, as);
                    f = std::max(f, rc.addWork(as, w.minutes));
                }
            } else if (finish != kNone && cal.workAt(finish) > ws + d) {
                f = finish;
                s = cal.subWork(f, d);
            }
        }
        if (honour && ct == ConstraintType::StartNoLaterThan && cal.workAt(s) > cal.workAt(*cd)) {
            s = normaliseStart(*cd);
            f = cal.addWork(s, d);
        }
        if (honour && ct == ConstraintType::FinishNoLaterThan && cal.workAt(f) > cal.workAt(*cd)) {
            f = *cd;
            s = cal.subWork(f, d);
        }
        es[vi] = s;
        ef[vi] = f;
    }

    void forwardNode(int v) {
        const auto vi = static_cast<size_t>(v);
        switch (net.kind[vi]) {
            case NodeKind::Leaf: forwardLeaf(v); break;
            case NodeKind::SummaryStart: {
                const Bounds b = gatherForward(v);
                es[vi] = b.start;
                ef[vi] = b.finish;
                // A summary's own start-/finish-no-earlier-than holds for all of its subtasks.
                const Task& t = taskOfNode(v);
                if (tflags[static_cast<size_t>(net.taskOf[vi])] & kConstrained) {
                    if (t.constraintType == ConstraintType::StartNoEarlierThan) es[vi] = std::max(es[vi], *t.constraintDate);
                    if (t.constraintType == ConstraintType::FinishNoEarlierThan) ef[vi] = std::max(ef[vi], *t.constraintDate);
                }
                break;
            }
            case NodeKind::SummaryFinish: {
                DateTime lo = kOpen, hi = kNone;
                for (int ei : net.inEdgeIds(vi)) {
                    const auto& e = net.edges[static_cast<size_t>(ei)];
                    if (!e.structural) continue;
                    lo = std::min(lo, es[static_cast<size_t>(e.from)]);
                    hi = std::max(hi, ef[static_cast<size_t>(e.from)]);
                }
                es[vi] = lo;
                ef[vi] = hi;
                break;
            }
        }
    }

    // ----- backward pass -----

    void backwardLeaf(int v) {
        const auto vi = static_cast<size_t>(v);
        const size_t ti = static_cast<size_t>(net.taskOf[vi]);
        const Task& t = p.tasks[ti];
        const WorkCalendar& cal = cals[schedCal[ti]];
        const std::int64_t d = dur[ti];
        const std::uint8_t fl = tflags[ti];
        if (fl & kDone) {
            ls[vi] = t.actualStart ? *t.actualStart : es[vi];
            lf[vi] = *t.actualFinish;
            return;
        }
        DateTime lateF = kOpen, lateS = kOpen;
        bool any = false;
        gatherBackward(v, lateF, lateS, any, &cal, d);
        if (!any) lateF = p.multipleCriticalPaths ? ef[vi] : pf;
        // Limits a summary above puts on all of its subtasks.
        for (const CpmAdj& a : net.outAdj[vi])
            if (a.structural) {
                const auto w = static_cast<size_t>(a.node);
                lateF = std::min(lateF, capF[w]);
                if (capS[w] != kOpen && cal.workAt(es[vi]) <= cal.workAt(es[w]))
                    lateF = std::min(lateF, cal.addWork(cal.nextWorkStart(capS[w]), d));
            }
        const OptDate& cd = t.constraintDate;
        const ConstraintType ct = (fl & kConstrained) ? t.constraintType : ConstraintType::AsSoonAsPossible;
        switch (ct) {
            case ConstraintType::MustStartOn: lateF = cal.addWork(*cd, d); break;
            case ConstraintType::MustFinishOn: lateF = *cd; break;
            case ConstraintType::StartNoLaterThan: lateF = std::min(lateF, cal.addWork(*cd, d)); break;
            case ConstraintType::FinishNoLaterThan:
                // A target after the project finish still becomes the late finish.
                lateF = any ? std::min(lateF, *cd) : *cd;
                break;
            default: break;
        }
        if (fl & kDeadline) lateF = std::min(lateF, *t.deadline);
        const std::int64_t wl = cal.workAt(lateF);
        if (!(fl & kManual)) lateF = cal.atWorkFinish(wl);  // the previous work finish
        lf[vi] = lateF;
        ls[vi] = (fl & kStarted) ? *t.actualStart : d == 0 ? lateF : cal.atWorkStart(wl - d);
        if (byWork[ti] && d > 0 && !(fl & (kStarted | kManual))) {
            // The assignment that needs to start first sets the late start.
            DateTime s = kOpen;
            for (const WorkSpan& w : workSpans.at(ti)) {
                const WorkCalendar& rc = cals[w.cal];
                s = std::min(s, rc.subWork(rc.prevWorkFinish(lateF), w.minutes));
            }
            ls[vi] = s;
        }
    }

    void gatherBackward(int v, DateTime& lateF, DateTime& lateS, bool& any, const WorkCalendar* leafCal = nullptr,
                        std::int64_t leafDuration = 0) const {
        const auto vi = static_cast<size_t>(v);
        for (const CpmAdj& a : net.outAdj[vi]) {
            if (!a.ok) continue;
            const auto w = static_cast<size_t>(a.node);
            if (a.structural) {  // the bounds the summary's links put on its subtasks
                if (lf[w] != kOpen) {
                    lateF = std::min(lateF, lf[w]);
                    any = true;
                }
                // Start links act from the subtask that starts first.
                if (ls[w] != kOpen && es[vi] != kOpen && schedCalOf(v).workAt(es[vi]) <= schedCalOf(v).workAt(es[w])) {
                    lateS = std::min(lateS, ls[w]);
                    any = true;
                }
                continue;
            }
            if (doneLeaf[w]) continue;  // finished work no longer limits its predecessors
            any = true;
            DateTime f = kOpen, s = kOpen;
            switch (a.type) {
                case LinkType::FS: f = lagged(a, a.node, ls[w], -1); break;
                case LinkType::FF: f = lagged(a, a.node, lf[w], -1); break;
                case LinkType::SS: s = lagged(a, a.node, ls[w], -1); break;
                case LinkType::SF: s = lagged(a, a.node, lf[w], -1); break;
            }
            if (s != kOpen) {
                if (!leafCal) {
                    lateS = std::min(lateS, s);
                    continue;
                }
                f = leafCal->addWork(leafCal->nextWorkStart(s), leafDuration);
            }
            // A lead cannot push a late finish past the project finish (nor past
            // the successor's own late finish, which a later target may set).
            if (f != kOpen) lateF = std::min(lateF, std::min(f, std::max(pf, lf[w])));
        }
        if (leafCal && lateS != kOpen) {
            lateF = std::min(lateF, leafCal->addWork(leafCal->nextWorkStart(lateS), leafDuration));
            lateS = kOpen;
        }
    }

    void backwardNode(int v) {
        const auto vi = static_cast<size_t>(v);
        switch (net.kind[vi]) {
            case NodeKind::Leaf: backwardLeaf(v); break;
            case NodeKind::SummaryFinish: {
                DateTime lateF = kOpen, lateS = kOpen;
                bool any = false;
                gatherBackward(v, lateF, lateS, any);
                lf[vi] = lateF;
                ls[vi] = lateS;
                // Its deadline and its finish-no-later-than limit every subtask,
                // its start-no-later-than the subtasks that start first; unlike
                // links they leave the project finish in force.
                DateTime cf = kOpen, cs = kOpen;
                for (const CpmAdj& a : net.outAdj[vi])
                    if (a.structural) {
                        cf = capF[static_cast<size_t>(a.node)];
                        if (es[vi] == es[static_cast<size_t>(a.node)]) cs = capS[static_cast<size_t>(a.node)];
                    }
                const Task& t = taskOfNode(v);
                const std::uint8_t fl = tflags[static_cast<size_t>(net.taskOf[vi])];
                if (fl & kDeadline) cf = std::min(cf, *t.deadline);
                if (fl & kConstrained) {
                    if (t.constraintType == ConstraintType::FinishNoLaterThan ||
                        t.constraintType == ConstraintType::MustFinishOn)
                        cf = std::min(cf, *t.constraintDate);
                    if (t.constraintType == ConstraintType::StartNoLaterThan ||
                        t.constraintType == ConstraintType::MustStartOn)
                        cs = std::min(cs, *t.constraintDate);
                }
                capF[vi] = cf;
                capS[vi] = cs;
                break;
            }
            case NodeKind::SummaryStart: {
                DateTime lo = kOpen, hi = kNone;
                for (int ei : net.outEdgeIds(vi)) {
                    const auto& e = net.edges[static_cast<size_t>(ei)];
                    if (!e.structural) continue;
                    lo = std::min(lo, ls[static_cast<size_t>(e.to)]);
                    hi = std::max(hi, lf[static_cast<size_t>(e.to)]);
                }
                ls[vi] = lo;
                lf[vi] = hi;
                break;
            }
        }
    }

    DateTime projectFinish() const {
        DateTime f = kNone;
        for (size_t v = 0; v < es.size(); ++v)
            if (net.kind[v] == NodeKind::Leaf) f = std::max(f, ef[v]);
        if (f == kNone) f = p.startDate.value_or(0);
        return f;
    }

    template <class F>
    void withTask(int v, F&& f) {
        try {
            f();
        } catch (const ScheduleError& e) {
            const std::string what = e.what();
            if (what.rfind("Task ", 0) == 0) throw;
            throw ScheduleError(taskLabel(taskOfNode(v)) + ": " + what);
        }
    }

    void runFull() {
        const auto& order = net.order();
        for (int v : order) withTask(v, [&] { forwardNode(v); });
        pf = projectFinish();
        for (auto it = order.rbegin(); it != order.rend(); ++it) withTask(*it, [&] { backwardNode(*it); });
        std::fill(alapFixed.begin(), alapFixed.end(), 0);
        anyAlap = false;
        for (size_t v = 0; v < alapFixed.size(); ++v) {
            if (net.kind[v] == NodeKind::Leaf && (tflags[static_cast<size_t>(net.taskOf[v])] & kAlap)) {
                alapFixed[v] = 1;
                anyAlap = true;
            }
        }
        if (anyAlap) {
            // Successors of a task kept as late as possible follow its late dates.
            for (int v : order) withTask(v, [&] { forwardNode(v); });
            pf = projectFinish();
            std::fill(alapFixed.begin(), alapFixed.end(), 0);
            for (auto it = order.rbegin(); it != order.rend(); ++it) withTask(*it, [&] { backwardNode(*it); });
            for (size_t v = 0; v < alapFixed.size(); ++v) {
                if (net.kind[v] == NodeKind::Leaf && (tflags[static_cast<size_t>(net.taskOf[v])] & kAlap)) {
                    es[v] = ls[v];
                    ef[v] = lf[v];
                }
            }
        }
        writeAll();
    }

    // ----- results -----

    void cacheWork(size_t v) {
        if (net.kind[v] == NodeKind::SummaryStart) return;
        const WorkCalendar& cal = cals[slackCal[static_cast<size_t>(net.taskOf[v])]];
        wes[v] = cal.workAt(es[v]);
        wef[v] = cal.workAt(ef[v]);
    }

    void writeLeaf(size_t ti) {
        Task& t = p.tasks[ti];
        const auto v = static_cast<size_t>(net.startNode[ti]);
        const WorkCalendar& cal = cals[slackCal[ti]];
        const std::uint8_t fl = tflags[ti];
        const bool alap = fl & kAlap;
        const bool done = fl & kDone;
        t.earlyStart = es[v];
        t.earlyFinish = ef[v];
        t.lateStart = ls[v];
        t.lateFinish = lf[v];
        t.start = (fl & kStarted) ? *t.actualStart : es[v];
        t.finish = done ? *t.actualFinish : ef[v];
        std::int64_t total;
        if (done || alap) {
            total = 0;
        } else {
            const std::int64_t finishSlack = cal.workAt(lf[v]) - wef[v];
            total = (fl & kStarted) ? finishSlack : std::min(cal.workAt(ls[v]) - wes[v], finishSlack);
        }
        std::int64_t free = total;
        bool anySucc = false;
        for (const CpmAdj& a : net.outAdj[v]) {
            if (!a.ok || a.structural) continue;
            const int w = a.node;
            if (doneLeaf[static_cast<size_t>(w)]) continue;
            // A summary successor starts and finishes with its subtasks.
            const auto wd = net.kind[static_cast<size_t>(w)] == NodeKind::Leaf
                                ? static_cast<size_t>(w)
                                : static_cast<size_t>(net.finishNode[static_cast<size_t>(net.taskOf[static_cast<size_t>(w)])]);
            const bool fromStart = a.type == LinkType::SS || a.type == LinkType::SF;
            const bool toStart = a.type == LinkType::SS || a.type == LinkType::FS;
            const DateTime x = fromStart ? es[v] : ef[v];
            const DateTime y = toStart ? es[wd] : ef[wd];
            // The gap is counted on this task's calendar and the lag taken off as
            // minutes, whatever calendar placed the successor.
            std::int64_t gap;
            if (a.elapsedLag) {
                gap = cal.workBetween(lagged(a, w, x, 1), y);
            } else {
                const std::int64_t wx = fromStart ? wes[v] : wef[v];
                const bool sameCal = oneSlackCal || slackCal[static_cast<size_t>(net.taskOf[wd])] == slackCal[ti];
                const std::int64_t wy = sameCal ? (toStart ? wes[wd] : wef[wd]) : cal.workAt(y);
                gap = wy - wx - a.lag;
            }
            free = anySucc ? std::min(free, gap) : std::min(total, gap);
            anySucc = true;
        }
        if (done) free = 0;
        t.totalSlack = total;
        t.freeSlack = std::max<std::int64_t>(0, free);
        t.critical = !done && total <= static_cast<std::int64_t>(p.criticalSlackLimit) * p.minutesPerDay;
    }

    void writeSummary(size_t ti) {
        Task& t = p.tasks[ti];
        const auto s = static_cast<size_t>(net.startNode[ti]);
        const auto f = static_cast<size_t>(net.finishNode[ti]);
        const WorkCalendar& cal = cals[lagCal[ti]];
        t.earlyStart = es[f];
        t.earlyFinish = ef[f];
        t.lateStart = ls[s];
        t.lateFinish = lf[s];
        DateTime lo = kOpen, hi = kNone;
        bool allDone = true;
        for (int c : net.children[ti]) {
            const Task& ct = p.tasks[static_cast<size_t>(c)];
            if (ct.start) lo = std::min(lo, *ct.start);
            if (ct.finish) hi = std::max(hi, *ct.finish);
            allDone = allDone && completed(ct);
        }
        if (lo != kOpen) t.start = lo;
        if (hi != kNone) t.finish = hi;
        const std::int64_t total =
            std::min(cal.workBetween(es[f], ls[s]), cal.workBetween(ef[f], lf[s]));
        t.totalSlack = total;
        t.freeSlack = std::max<std::int64_t>(0, total);
        t.critical = !allDone && total <= static_cast<std::int64_t>(p.criticalSlackLimit) * p.minutesPerDay;
    }

    void writeTask(size_t ti) {
        if (net.startNode[ti] < 0) return;
        if (net.kind[static_cast<size_t>(net.startNode[ti])] == NodeKind::Leaf) writeLeaf(ti);
        else writeSummary(ti);
    }

    void writeAll() {
        for (size_t v = 0; v < es.size(); ++v) withTask(static_cast<int>(v), [&] { cacheWork(v); });
        // Leaves first, then summaries from the deepest up, as their dates roll up.
        const size_t n = p.tasks.size();
        for (size_t ti = 0; ti < n; ++ti)
            if (net.startNode[ti] >= 0 && net.kind[static_cast<size_t>(net.startNode[ti])] == NodeKind::Leaf)
                withTask(net.startNode[ti], [&] { writeLeaf(ti); });
        for (size_t k = n; k-- > 0;)
            if (net.startNode[k] >= 0 && net.kind[static_cast<size_t>(net.startNode[k])] != NodeKind::Leaf)
                writeSummary(k);
        writeProjectFinish();
    }

    void writeProjectFinish() {
        DateTime f = kNone;
        for (size_t ti = 0; ti < p.tasks.size(); ++ti)
            if (net.startNode[ti] >= 0 && p.tasks[ti].finish) f = std::max(f, *p.tasks[ti].finish);
        p.finishDate = f == kNone ? p.startDate : OptDate(f);
    }

    // ----- recalculation after small changes -----

    // Scratch marks of the incremental passes, kept zero between runs so that a
    // run costs what it touches, not the size of the network.
    std::vector<char> fwdMark, bwdMark, touchMark, rewriteMark;
    std::vector<int> touchedNodes, rewriteTasks, movedFwd;
    std::vector<int> pendingTasks;  // UIDs the host reported changed since the last run
    bool scratchDirty = false;      // marks above not all zero

    void touch(int v) {
        if (!touchMark[static_cast<size_t>(v)]) {
            touchMark[static_cast<size_t>(v)] = 1;
            touchedNodes.push_back(v);
        }
    }

    void markRewrite(int ti) {
        if (!rewriteMark[static_cast<size_t>(ti)]) {
            rewriteMark[static_cast<size_t>(ti)] = 1;
            rewriteTasks.push_back(ti);
        }
    }

    void clearScratch() {
        for (int v : touchedNodes) touchMark[static_cast<size_t>(v)] = 0;
        for (int ti : rewriteTasks) rewriteMark[static_cast<size_t>(ti)] = 0;
        touchedNodes.clear();
        rewriteTasks.clear();
        movedFwd.clear();
    }

    // Recomputes only the nodes reached from the seeds, in topological order,
    // stopping wherever a node's dates come out unchanged. The passes walk the
    // order from the first seed on and skip unmarked nodes, so even a change
    // that moves every node costs no more than a full pass.
    bool runIncremental() {
        if (anyAlap || loopsPresent || !net.orderValid()) return false;
        const auto& order = net.order();
        const auto& pos = net.positions();
        const size_t nodes = es.size();
        // A run that stopped half-way (a changed project finish, a bad date)
        // left marks behind, perhaps for a network rebuilt since: start afresh.
        if (scratchDirty || fwdMark.size() != nodes || rewriteMark.size() != p.tasks.size()) {
            fwdMark.assign(nodes, 0);
            bwdMark.assign(nodes, 0);
            touchMark.assign(nodes, 0);
            rewriteMark.assign(p.tasks.size(), 0);
            touchedNodes.clear();
            rewriteTasks.clear();
            movedFwd.clear();
        }
        scratchDirty = true;

        size_t pending = 0, k = order.size();
        for (int v : seedsFwd)
            if (!fwdMark[static_cast<size_t>(v)]) {
                fwdMark[static_cast<size_t>(v)] = 1;
                ++pending;
                k = std::min(k, static_cast<size_t>(pos[static_cast<size_t>(v)]));
            }
        for (; pending > 0 && k < order.size(); ++k) {
            const int v = order[k];
            const auto vi = static_cast<size_t>(v);
            if (!fwdMark[vi]) continue;
            fwdMark[vi] = 0;
            --pending;
            const DateTime oldS = es[vi], oldF = ef[vi];
            withTask(v, [&] { forwardNode(v); });
            if (es[vi] == oldS && ef[vi] == oldF) continue;
            touch(v);
            movedFwd.push_back(v);
            for (const CpmAdj& a : net.outAdj[vi]) {
                const auto w = static_cast<size_t>(a.node);
                if (!a.ok || fwdMark[w]) continue;
                fwdMark[w] = 1;
                ++pending;
            }
        }
        const DateTime newPf = projectFinish();
        if (newPf != pf) return false;  // every open end moves: a full backward pass is due

        pending = 0;
        size_t hi = 0;
        auto pushB = [&](int v) {
            const auto vi = static_cast<size_t>(v);
            if (bwdMark[vi]) return;
            bwdMark[vi] = 1;
            ++pending;
            hi = std::max(hi, static_cast<size_t>(pos[vi]) + 1);
        };
        for (int v : seedsBwd) pushB(v);
        for (int v : movedFwd) {
            pushB(v);
            // Start links out of a summary follow whichever subtask starts first.
            for (const CpmAdj& a : net.outAdj[static_cast<size_t>(v)])
                if (a.structural)
                    for (const CpmAdj& b : net.inAdj[static_cast<size_t>(a.node)])
                        if (b.structural) pushB(b.node);
        }
        for (k = hi; pending > 0 && k-- > 0;) {
            const int v = order[k];
            const auto vi = static_cast<size_t>(v);
            if (!bwdMark[vi]) continue;
            bwdMark[vi] = 0;
            --pending;
            const DateTime oldS = ls[vi], oldF = lf[vi], oldCf = capF[vi], oldCs = capS[vi];
            withTask(v, [&] { backwardNode(v); });
            if (ls[vi] == oldS && lf[vi] == oldF && capF[vi] == oldCf && capS[vi] == oldCs) continue;
            touch(v);
            // Predecessors, and subtasks, which read the bounds of their summary's finish node.
            for (const CpmAdj& a : net.inAdj[vi])
                if (a.ok) pushB(a.node);
        }
        // Results: the tasks whose dates moved or whose own data changed, their
        // predecessors (free slack) and the summaries above them.
        for (int v : seedsFwd) touch(v);
        for (int v : seedsBwd) touch(v);
        for (int v : touchedNodes) {
            const int ti = net.taskOf[static_cast<size_t>(v)];
            markRewrite(ti);
            // Free slack of a predecessor reads the successor's dates (a summary's
            // through its finish node, its links end at its start node).
            for (const int node : {v, net.startNode[static_cast<size_t>(ti)]})
                for (const CpmAdj& a : net.inAdj[static_cast<size_t>(node)])
                    if (!a.structural) markRewrite(net.taskOf[static_cast<size_t>(a.node)]);
        }
        for (int v : touchedNodes) withTask(v, [&] { cacheWork(static_cast<size_t>(v)); });
        for (size_t r = 0; r < rewriteTasks.size(); ++r)
            for (int a = net.parent[static_cast<size_t>(rewriteTasks[r])]; a >= 0 && !rewriteMark[static_cast<size_t>(a)];
                 a = net.parent[static_cast<size_t>(a)])
                markRewrite(a);
        // Leaves first, then summaries from the deepest up (a subtask's index is
        // above its summary's), as their dates roll up.
        std::sort(rewriteTasks.begin(), rewriteTasks.end(), std::greater<>());
        for (int ti : rewriteTasks) {
            const auto t = static_cast<size_t>(ti);
            if (net.startNode[t] >= 0 && net.kind[static_cast<size_t>(net.startNode[t])] == NodeKind::Leaf)
                withTask(net.startNode[t], [&] { writeLeaf(t); });
        }
        for (int ti : rewriteTasks) {
            const auto t = static_cast<size_t>(ti);
            if (net.startNode[t] >= 0 && net.kind[static_cast<size_t>(net.startNode[t])] != NodeKind::Leaf)
                writeSummary(t);
        }
        // The project finish is unchanged (checked above), so is the file's.
        clearScratch();
        scratchDirty = false;
        return true;
    }

    // Takes in what changed on one task since the last run; false when the
    // change needs a rebuild of the network.
    bool noteTask(size_t ti) {
        const Task& t = p.tasks[ti];
        if (t.uid != shape.outline[ti].first || outlineKey(t) != shape.outline[ti].second) return false;
        if (sameInputs(t, inputs[ti])) return true;
        const TaskInputs now = inputsOf(t);
        if (now.calendarUid != inputs[ti].calendarUid || now.durationFormat != inputs[ti].durationFormat) return false;
        inputs[ti] = now;
        tflags[ti] = flagsOf(t);
        if (net.startNode[ti] < 0) return true;
        const auto sn = static_cast<size_t>(net.startNode[ti]);
        doneLeaf[sn] = net.kind[sn] == NodeKind::Leaf && (tflags[ti] & kDone);
        readDuration(ti);
        computeLagsFrom(net.finishNode[ti]);
        if (t.constraintType == ConstraintType::AsLateAsPossible) anyAlap = true;
        seedsFwd.push_back(net.startNode[ti]);
        seedsBwd.push_back(net.finishNode[ti]);
        return true;
    }

    // `reported`: the host named every task it changed (taskChanged), so the
    // walk over all tasks looking for edits is left out.
    ScheduleReport recalculate(bool reported) {
        if (!built || full || !sameSettings(shape, p)) {
            rebuild();
            return fullRun();
        }
        bool ok = true;
        if (reported) {
            for (int uid : pendingTasks) {
                const int ti = net.taskIndex(uid);
                if (ti < 0 || !noteTask(static_cast<size_t>(ti))) {
                    ok = false;
                    break;
                }
            }
        } else {
            // One walk over the tasks: a changed outline means a rebuild, tasks
            // whose own data changed since the last run are seeds.
            for (size_t ti = 0; ok && ti < p.tasks.size(); ++ti) ok = noteTask(ti);
        }
        pendingTasks.clear();
        if (!ok) {
            rebuild();
            return fullRun();
        }
        if (!allTasks && seedsFwd.empty() && seedsBwd.empty()) return lastReport;  // nothing can move
        if (allTasks || !runIncremental()) {
            allTasks = false;
            seedsFwd.clear();
            seedsBwd.clear();
            runFull();
            return lastReport;
        }
        seedsFwd.clear();
        seedsBwd.clear();
        return lastReport;
    }

    // What the network as read holds that the calculation leaves out: loops
    // (already broken in `net`) and links into other projects.
    ScheduleReport describe(const std::vector<std::vector<int>>& loops) const {
        ScheduleReport report;
        for (const auto& loop : loops) {
            std::vector<int> uids;
            std::string text = "Tasks";
            for (int ti : loop) {
                const Task& t = p.tasks[static_cast<size_t>(ti)];
                uids.push_back(t.uid);
                text += (uids.size() == 1 ? " " : ", ") + std::to_string(t.id);
            }
            text += " form a loop; the links between them are left out of the calculation.";
            report.loops.push_back(std::move(uids));
            report.warnings.push_back(std::move(text));
        }
        for (const auto& l : p.links)
            if (l.crossProject)
                report.warnings.push_back("The link from task UID " + std::to_string(l.predecessorUid) +
                                          " in another project is left out of the calculation.");
        return report;
    }

    ScheduleReport fullRun() {
        const auto loops = net.breakLoops();
        ScheduleReport report = describe(loops);
        seedsFwd.clear();
        seedsBwd.clear();
        pendingTasks.clear();
        full = false;
        loopsPresent = !loops.empty();
        runFull();
        lastReport = report;
        return report;
    }
};

Scheduler::Scheduler(Project& project, SchedulerOptions options)
    : impl_(std::make_unique<Impl>(project, options)) {}

Scheduler::~Scheduler() = default;

ScheduleReport Scheduler::recalculate() {
    try {
        return impl_->recalculate(false);
    } catch (...) {
        impl_->full = true;  // a failed run leaves nothing to build on
        throw;
    }
}

ScheduleReport Scheduler::recalculateReported() {
    try {
        return impl_->recalculate(true);
    } catch (...) {
        impl_->full = true;
        throw;
    }
}

void Scheduler::taskChanged(int uid) {
    if (impl_->built && !impl_->full) impl_->pendingTasks.push_back(uid);
}

ScheduleReport Scheduler::networkReport() {
    Impl& m = *impl_;
    m.rebuild();
    const ScheduleReport report = m.describe(m.net.breakLoops());
    m.full = true;  // the next recalculation builds afresh and reports the same
    return report;
}

std::optional<std::string> Scheduler::refuseLink(int predecessorUid, int successorUid) {
    Impl& m = *impl_;
    if (!m.built || m.p.tasks.size() != m.shape.tasks || m.p.links.size() != m.shape.links) {
        m.rebuild();
        m.full = true;
    }
    const int pi = m.net.taskIndex(predecessorUid), si = m.net.taskIndex(successorUid);
    if (pi < 0 || si < 0)
        return std::string("There is no task with the unique ID ") + std::to_string(pi < 0 ? predecessorUid : successorUid) + ".";
    const Task& pt = m.p.tasks[static_cast<size_t>(pi)];
    const Task& st = m.p.tasks[static_cast<size_t>(si)];
    if (pi == si) return "Task " + std::to_string(pt.id) + " cannot be linked to itself.";
    if (m.net.startNode[static_cast<size_t>(pi)] < 0 || m.net.startNode[static_cast<size_t>(si)] < 0)
        return std::string("Blank rows, inactive tasks and the project summary cannot be linked.");
    if (m.net.isAncestor(pi, si) || m.net.isAncestor(si, pi))
        return "Tasks " + std::to_string(pt.id) + " and " + std::to_string(st.id) +
               " cannot be linked: a summary task cannot be linked to one of its own subtasks.";
    if (m.net.reaches(m.net.startNode[static_cast<size_t>(si)], m.net.finishNode[static_cast<size_t>(pi)]))
        return "Linking task " + std::to_string(pt.id) + " to task " + std::to_string(st.id) +
               " would create a circular relationship.";
    return std::nullopt;
}

void Scheduler::linkAdded(const Link& link) {
    Impl& m = *impl_;
    if (!m.built) return;  // the first recalculation or loop test builds the network
    const int e = m.net.addLink(link);
    m.shape.links = m.p.links.size();
    if (e < 0) return;
    m.computeLag(e);
    if (m.full) return;
    m.seedsFwd.push_back(m.net.edges[static_cast<size_t>(e)].to);
    m.seedsBwd.push_back(m.net.edges[static_cast<size_t>(e)].from);
}

void Scheduler::linkRemoved(const Link& link) {
    Impl& m = *impl_;
    if (!m.built) return;  // the first recalculation or loop test builds the network
    const int e = m.net.removeLink(link);
    m.shape.links = m.p.links.size();
    if (e < 0 || m.full) return;
    m.seedsFwd.push_back(m.net.edges[static_cast<size_t>(e)].to);
    m.seedsBwd.push_back(m.net.edges[static_cast<size_t>(e)].from);
}

void Scheduler::networkChanged() { impl_->full = true; }

void Scheduler::tasksChanged() { impl_->allTasks = true; }

}  // namespace nodrava::schedule
