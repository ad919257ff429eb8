// What a recalculation writes to the tasks: dates, total and free slack in
// working minutes and the critical flag, summaries rolled up from their
// subtasks, and the project finish.

#include "schedule/SchedulerState.h"

#include <algorithm>

namespace nodrava::schedule {

using namespace scheduler_state;

void Scheduler::Impl::cacheWork(size_t v) {
    if (net.kind[v] == NodeKind::SummaryStart) return;
    const WorkCalendar& cal = cals[slackCal[static_cast<size_t>(net.taskOf[v])]];
    wes[v] = cal.workAt(es[v]);
    wef[v] = cal.workAt(ef[v]);
}

void Scheduler::Impl::writeLeaf(size_t ti) {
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
    // Dates set by hand stay whatever the actuals say.
    const bool byHand = fl & kManualDates;
    t.start = !byHand && (fl & kStarted) ? *t.actualStart : es[v];
    t.finish = !byHand && done ? *t.actualFinish : ef[v];
    if (splitGap[ti] > 0 && !(fl & kStarted)) moveSplits(ti, es[v]);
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
        const auto wd =
            net.kind[static_cast<size_t>(w)] == NodeKind::Leaf
                ? static_cast<size_t>(w)
                : static_cast<size_t>(net.finishNode[static_cast<size_t>(net.taskOf[static_cast<size_t>(w)])]);
        const bool fromStart = linkFromStart(a.type());
        const bool toStart = linkToStart(a.type());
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

void Scheduler::Impl::writeSummary(size_t ti) {
    Task& t = p.tasks[ti];
    const auto s = static_cast<size_t>(net.startNode[ti]);
    const auto f = static_cast<size_t>(net.finishNode[ti]);
    const WorkCalendar& cal = cals[lagCal[ti]];
    t.earlyStart = es[f];
    t.earlyFinish = ef[f];
    t.lateStart = ls[s];
    t.lateFinish = lf[s];
    DateTime lo = kOpen, hi = kNone;
    bool allDone = true, anyStarted = false;
    for (int c : net.children[ti]) {
        const Task& ct = p.tasks[static_cast<size_t>(c)];
        if (ct.start) lo = std::min(lo, *ct.start);
        if (ct.finish) hi = std::max(hi, *ct.finish);
        allDone = allDone && completed(ct);
        anyStarted = anyStarted || ct.actualStart;
    }
    DateTime early = es[f], earlyEnd = ef[f];
    if (tflags[ti] & kManualDates) {
        // A summary scheduled by hand keeps its own dates, whatever its subtasks do.
        early = *manualStartOf(t);
        earlyEnd = *manualFinishOf(t);
        t.start = early;
        t.finish = earlyEnd;
        t.earlyStart = early;
        t.earlyFinish = earlyEnd;
        // Its own finish is its late finish: it has no finish slack.
        t.lateFinish = earlyEnd;
    } else {
        if (lo != kOpen) t.start = lo;
        if (hi != kNone) t.finish = hi;
    }
    // Once work has begun under a summary set by hand, only its finish slack counts.
    const std::int64_t finishSlack = cal.workBetween(earlyEnd, *t.lateFinish);
    const bool begun = (tflags[ti] & kManualDates) && anyStarted;
    const std::int64_t total = begun ? finishSlack : std::min(cal.workBetween(early, ls[s]), finishSlack);
    t.totalSlack = total;
    t.freeSlack = std::max<std::int64_t>(0, total);
    t.critical = !allDone && total <= static_cast<std::int64_t>(p.criticalSlackLimit) * p.minutesPerDay;
}

void Scheduler::Impl::writeAll() {
    for (size_t v = 0; v < es.size(); ++v) withTask(static_cast<int>(v), [&] { cacheWork(v); });
    // Leaves first, then summaries from the deepest up, as their dates roll up.
    const size_t n = p.tasks.size();
    for (size_t ti = 0; ti < n; ++ti)
        if (net.startNode[ti] >= 0 && net.kind[static_cast<size_t>(net.startNode[ti])] == NodeKind::Leaf)
            withTask(net.startNode[ti], [&] { writeLeaf(ti); });
    for (size_t k = n; k-- > 0;)
        if (net.startNode[k] >= 0 && net.kind[static_cast<size_t>(net.startNode[k])] != NodeKind::Leaf) writeSummary(k);
    writeProjectFinish();
}

void Scheduler::Impl::writeProjectFinish() {
    DateTime f = kNone;
    for (size_t ti = 0; ti < p.tasks.size(); ++ti)
        if (net.startNode[ti] >= 0 && p.tasks[ti].finish) f = std::max(f, *p.tasks[ti].finish);
    p.finishDate = f == kNone ? p.startDate : OptDate(f);
}

}  // namespace nodrava::schedule
