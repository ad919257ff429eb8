// The scheduler's entry points and one recalculation: the whole network, or
// only what the changes since the last run can move. The passes, the network,
// the task calendars and the slack are parts over the state in SchedulerState.h.

#include "schedule/Scheduler.h"

#include "schedule/SchedulerState.h"

#include <numeric>

namespace nodrava::schedule {

using namespace scheduler_state;

void Scheduler::Impl::runFull() {
    const auto& order = net.order();
    for (int v : order) withTask(v, [&] { forwardNode(v); });
    pf = projectFinish();
    for (auto it = order.rbegin(); it != order.rend(); ++it) withTask(*it, [&] { backwardNode(*it); });
    runAlapPass(order);
    writeAll();
}

// `reported`: the host named every task it changed (taskChanged), so the
// walk over all tasks looking for edits is left out.
ScheduleReport Scheduler::Impl::recalculate(bool reported) {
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
        newestLink = {};
        seedsBwd.clear();
        runFull();
        return lastReport;
    }
    seedsFwd.clear();
    newestLink = {};
    seedsBwd.clear();
    return lastReport;
}

ScheduleReport Scheduler::Impl::fullRun() {
    const auto loops = net.breakLoops();
    ScheduleReport report = describe(loops);
    seedsFwd.clear();
    newestLink = {};
    seedsBwd.clear();
    pendingTasks.clear();
    full = false;
    loopsPresent = !loops.empty();
    runFull();
    lastReport = report;
    return report;
}

Scheduler::Scheduler(Project& project, SchedulerOptions options) : impl_(std::make_unique<Impl>(project, options)) {}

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
        return std::string("There is no task with the unique ID ") +
               std::to_string(pi < 0 ? predecessorUid : successorUid) + ".";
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

void Scheduler::refusedPredecessors(int successorUid, std::vector<int>& rows) {
    Impl& m = *impl_;
    rows.clear();
    if (!m.built || m.p.tasks.size() != m.shape.tasks || m.p.links.size() != m.shape.links) {
        m.rebuild();
        m.full = true;
    }
    const int si = m.net.taskIndex(successorUid);
    if (si < 0) return;
    const auto n = m.p.tasks.size();
    const int from = m.net.startNode[static_cast<size_t>(si)];
    if (from < 0) {
        rows.resize(n);
        std::iota(rows.begin(), rows.end(), 0);
        return;
    }
    // The successor itself, its summaries and its subtasks, marked once
    // instead of a walk up the outline from every task.
    std::vector<char> own(n, 0);
    own[static_cast<size_t>(si)] = 1;
    for (int p = m.net.parent[static_cast<size_t>(si)]; p >= 0; p = m.net.parent[static_cast<size_t>(p)])
        own[static_cast<size_t>(p)] = 1;
    std::vector<int> below{si};
    while (!below.empty()) {
        const auto t = static_cast<size_t>(below.back());
        below.pop_back();
        for (int c : m.net.children[t]) {
            own[static_cast<size_t>(c)] = 1;
            below.push_back(c);
        }
    }
    // A predecessor is refused when its finish is reached from the successor's start.
    m.net.reachedFrom(from);
    for (size_t t = 0; t < n; ++t) {
        const int f = m.net.finishNode[t];
        if (own[t] || m.net.startNode[t] < 0 || (f >= 0 && m.net.reachedLast(f))) rows.push_back(static_cast<int>(t));
    }
}

void Scheduler::linkAdded(const Link& link) {
    Impl& m = *impl_;
    if (!m.built) return;  // the first recalculation or loop test builds the network
    const int e = m.net.addLink(link);
    m.shape.links = m.p.links.size();
    if (e < 0) return;
    m.computeLag(e);
    m.newestLink = {e, m.seedsFwd.size(), m.seedsBwd.size()};
    if (m.full) return;
    m.seedsFwd.push_back(m.net.edges[static_cast<size_t>(e)].to);
    m.seedsBwd.push_back(m.net.edges[static_cast<size_t>(e)].from);
}

bool Scheduler::Impl::dropTrial(int edge) {
    const NewestLink n = newestLink;
    newestLink = {};
    if (n.edge != edge) return false;
    const bool seeded = !full;
    if (seeded && (seedsFwd.size() != n.seedsFwd + 1 || seedsBwd.size() != n.seedsBwd + 1)) return false;
    if (!net.dropNewest(edge)) return false;
    if (seeded) {
        seedsFwd.pop_back();
        seedsBwd.pop_back();
    }
    return true;
}

void Scheduler::linkRemoved(const Link& link) {
    Impl& m = *impl_;
    if (!m.built) return;  // the first recalculation or loop test builds the network
    const int e = m.net.removeLink(link);
    m.shape.links = m.p.links.size();
    if (e >= 0 && m.dropTrial(e)) return;
    if (e < 0 || m.full) return;
    m.seedsFwd.push_back(m.net.edges[static_cast<size_t>(e)].to);
    m.seedsBwd.push_back(m.net.edges[static_cast<size_t>(e)].from);
}

void Scheduler::networkChanged() { impl_->full = true; }

void Scheduler::tasksChanged() { impl_->allTasks = true; }

void Scheduler::releaseWork() { impl_->releaseWork(); }

void Scheduler::Impl::releaseWork() {
    // Everything rebuild() makes again; the work the file held for split tasks
    // (splitAsRead) and the shape's counts stay, as they do across a rebuild.
    auto drop = [](auto& v) { std::decay_t<decltype(v)>().swap(v); };
    net = CpmNetwork();
    drop(seedsFwd);
    drop(seedsBwd);
    newestLink = {};
    drop(shape.outline);
    drop(inputs);
    drop(cals);
    drop(calIndex);
    drop(schedCal);
    drop(lagCal);
    drop(slackCal);
    drop(dur);
    drop(tflags);
    drop(doneLeaf);
    for (auto* v : {&es, &ef, &ls, &lf, &capF, &capS}) drop(*v);
    drop(wes);
    drop(wef);
    drop(alapFixed);
    drop(byWork);
    drop(workSpans);
    drop(splitGap);
    drop(splitAssignments);
    for (auto* v : {&fwdMark, &bwdMark, &touchMark, &rewriteMark}) drop(*v);
    drop(touchedNodes);
    drop(rewriteTasks);
    drop(movedFwd);
    drop(pendingTasks);
    scratchDirty = false;
    built = false;
    full = true;
    allTasks = false;
}

}  // namespace nodrava::schedule
