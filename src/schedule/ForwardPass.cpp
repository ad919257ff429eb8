// The forward pass: early start and finish of each node from its predecessors,
// the constraints, actuals and the project start; the project finish it gives.

#include "schedule/SchedulerState.h"

#include <algorithm>

namespace nodrava::schedule {

using namespace scheduler_state;

// A finish a link drives: the predecessor's own date when there is no lag (a
// start-to-finish link then ends the task at that start, as the planning tool
// writes it), otherwise the lag's result as a finish, at the close of the
// working time it ends in rather than at the opening of the next.
DateTime Scheduler::Impl::finishThrough(const CpmAdj& a, int v, DateTime from) const {
    if (a.lag == 0) return from;
    return schedCalOf(v).prevWorkFinish(lagged(a, v, from, 1));
}

Scheduler::Impl::Bounds Scheduler::Impl::gatherForward(int v) const {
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
        switch (a.type()) {
            case LinkType::FS: b.start = std::max(b.start, lagged(a, v, ef[u], 1)); break;
            case LinkType::SS: b.start = std::max(b.start, lagged(a, v, es[u], 1)); break;
            case LinkType::FF: b.finish = std::max(b.finish, finishThrough(a, v, ef[u])); break;
            case LinkType::SF: b.finish = std::max(b.finish, finishThrough(a, v, es[u])); break;
        }
    }
    return b;
}

void Scheduler::Impl::forwardLeaf(int v) {
    const auto vi = static_cast<size_t>(v);
    const size_t ti = static_cast<size_t>(net.taskOf[vi]);
    const Task& t = p.tasks[ti];
    const WorkCalendar& cal = cals[schedCal[ti]];
    const std::int64_t work = dur[ti];
    if (alapFixed[vi]) {
        es[vi] = ls[vi];
        ef[vi] = lf[vi];
        return;
    }
    const std::uint8_t fl = tflags[ti];
    if (fl & kManualDates) {
        es[vi] = *manualStartOf(t);
        ef[vi] = *manualFinishOf(t);
        return;
    }
    if (fl & kStarted) {
        es[vi] = *t.actualStart;
        if (t.actualFinish) ef[vi] = *t.actualFinish;
        else if (t.resume && t.remainingDuration && *t.resume > *t.actualStart)
            // The work done stays where it was recorded; what is left runs from where it resumes.
            ef[vi] = cal.addWork(*t.resume, *t.remainingDuration + splitGap[ti]);
        else ef[vi] = cal.addWork(*t.actualStart, work + splitGap[ti]);
        return;
    }
    // The span of the work: its splits move with it.
    const std::int64_t d = work + splitGap[ti];
    Bounds b = gatherForward(v);
    DateTime start = b.start;
    if (p.startDate) start = std::max(start, *p.startDate);
    if (start == kNone) start = b.finish != kNone ? cal.subWork(b.finish, d) : 0;
    DateTime finish = b.finish;
    const bool honour = opt.honorConstraints;
    const OptDate& cd = t.constraintDate;
    const ConstraintType ct = (fl & kConstrained) ? t.constraintType : ConstraintType::AsSoonAsPossible;
    bool forcedStart = false, forcedFinish = false;
    // A constraint's finish is written at the close of its working time, as a
    // link's is: one moment, one text.
    auto asFinish = [&](DateTime x) { return d > 0 ? cal.prevWorkFinish(x) : x; };
    switch (ct) {
        case ConstraintType::StartNoEarlierThan: start = std::max(start, *cd); break;
        case ConstraintType::FinishNoEarlierThan: finish = std::max(finish, asFinish(*cd)); break;
        case ConstraintType::MustStartOn:
            if (honour) forcedStart = true;
            else start = std::max(start, *cd);
            break;
        case ConstraintType::MustFinishOn:
            if (honour) forcedFinish = true;
            else finish = std::max(finish, asFinish(*cd));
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
        f = asFinish(*cd);
        s = cal.subWork(f, d);
    } else {
        // A milestone nothing drives sits at the project start as it is, working
        // time or not, as the planning tool keeps it.
        const bool atProjectStart = d == 0 && !b.any && p.startDate && start == *p.startDate;
        // normaliseStart(start) and the finish from one working total.
        const std::int64_t ws = cal.workAt(start);
        s = atProjectStart || (d == 0 && b.any && cal.atWorkFinish(ws) == start) ? start : cal.atWorkStart(ws);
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
        } else if (finish != kNone && (d > 0 ? cal.workAt(finish) >= ws + d : cal.workAt(finish) > ws)) {
            // A link or constraint that drives the finish (even to the moment
            // the duration gives) sets how it is written.
            f = finish;
            s = cal.subWork(f, d);
        }
    }
    if (honour && ct == ConstraintType::StartNoLaterThan && cal.workAt(s) > cal.workAt(*cd)) {
        s = normaliseStart(*cd);
        f = cal.addWork(s, d);
    }
    if (honour && ct == ConstraintType::FinishNoLaterThan && cal.workAt(f) > cal.workAt(*cd)) {
        f = asFinish(*cd);
        s = cal.subWork(f, d);
    }
    es[vi] = s;
    ef[vi] = f;
}

void Scheduler::Impl::forwardNode(int v) {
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
                if (t.constraintType == ConstraintType::StartNoEarlierThan)
                    es[vi] = std::max(es[vi], *t.constraintDate);
                if (t.constraintType == ConstraintType::FinishNoEarlierThan)
                    ef[vi] = std::max(ef[vi], *t.constraintDate);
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

DateTime Scheduler::Impl::projectFinish() const {
    DateTime f = kNone;
    for (size_t v = 0; v < es.size(); ++v)
        if (net.kind[v] == NodeKind::Leaf) f = std::max(f, ef[v]);
    if (f == kNone) f = p.startDate.value_or(0);
    return f;
}

}  // namespace nodrava::schedule
