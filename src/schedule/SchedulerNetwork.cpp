// The network the passes walk and its order: built from the project, with the
// durations and link lags the passes read, and what the calculation leaves out.

#include "schedule/SchedulerState.h"

#include <algorithm>
#include <cmath>

namespace nodrava::schedule {

using namespace scheduler_state;

void Scheduler::Impl::rebuild() {
    p.reindex();
    net.build(p);
    resetCalendars();
    const size_t n = p.tasks.size();
    // A task without its own calendar works when its work resources do; the
    // engine follows them when they share one calendar.
    const std::unordered_map<int, int> resourceCalendar = resourceCalendars();
    const std::unordered_map<int, int> taskResourceCalendar = taskResourceCalendars(resourceCalendar);
    dur.assign(n, 0);
    tflags.assign(n, 0);
    inputs.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Task& t = p.tasks[i];
        inputs[i] = inputsOf(t);
        tflags[i] = flagsOf(t);
        chooseCalendars(i, taskResourceCalendar);
        readDuration(i);
    }
    readWorkSpans(resourceCalendar);
    readSplits();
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

void Scheduler::Impl::readDuration(size_t i) {
    const Task& t = p.tasks[i];
    if (net.startNode[i] < 0) return;
    if (t.duration < 0 || t.duration > kMaxMinutes)
        throw ScheduleError(taskLabel(t) + ": the duration is out of range");
    dur[i] = t.duration;
}

void Scheduler::Impl::computeLag(int edge) {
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

void Scheduler::Impl::computeLagsFrom(int node) {
    for (int ei : net.outEdgeIds(static_cast<size_t>(node))) computeLag(ei);
}

ScheduleReport Scheduler::Impl::describe(const std::vector<std::vector<int>>& loops) const {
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

}  // namespace nodrava::schedule
