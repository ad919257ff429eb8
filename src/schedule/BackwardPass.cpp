// The backward pass: late start and finish of each node from its successors,
// the project finish, constraints, deadlines and the limits of summaries above.

#include "schedule/SchedulerState.h"

#include <algorithm>

namespace nodrava::schedule {

using namespace scheduler_state;

void Scheduler::Impl::backwardLeaf(int v) {
    const auto vi = static_cast<size_t>(v);
    const size_t ti = static_cast<size_t>(net.taskOf[vi]);
    const Task& t = p.tasks[ti];
    const WorkCalendar& cal = cals[schedCal[ti]];
    const std::int64_t d = dur[ti] + splitGap[ti];  // with its splits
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
    // Dates set by hand are the planner's: such a task is never late against
    // its successors, its late finish no earlier than its own finish.
    if ((fl & kManualDates) && cal.workAt(lateF) < cal.workAt(ef[vi])) lateF = ef[vi];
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

void Scheduler::Impl::gatherBackward(int v, DateTime& lateF, DateTime& lateS, bool& any, const WorkCalendar* leafCal,
                                     std::int64_t leafDuration) const {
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
        switch (a.type()) {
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

void Scheduler::Impl::backwardNode(int v) {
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
            // A summary set by hand stands where the planner put it: what links
            // into it must be done by its own start.
            if (tflags[static_cast<size_t>(net.taskOf[vi])] & kManualDates)
                lo = std::min(lo, *manualStartOf(taskOfNode(v)));
            ls[vi] = lo;
            lf[vi] = hi;
            break;
        }
    }
}

}  // namespace nodrava::schedule
