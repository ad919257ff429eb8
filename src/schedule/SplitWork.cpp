// Split tasks: the working time inside a task's planned work that its
// assignments leave without work. The pieces keep their lengths and the gaps
// between them when the task moves, so the gaps add to the task's span.

#include "schedule/SchedulerState.h"

#include <algorithm>

namespace nodrava::schedule {

using namespace scheduler_state;

namespace {

// Working time of the entries that mark a split (planned work of zero)
// between the first and the last entry that hold work. An entry with less
// work than its working time but more than none is a contour, not a split.
std::int64_t gapOf(const std::vector<TimephasedWork>& entries, const WorkCalendar& cal) {
    size_t first = entries.size(), last = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].minutes && *entries[i].minutes > 0) {
            first = std::min(first, i);
            last = i;
        }
    std::int64_t gap = 0;
    for (size_t i = first + 1; i < last; ++i) {
        const TimephasedWork& e = entries[i];
        if (e.finish <= e.start || !e.minutes || *e.minutes != 0) continue;
        gap += std::max<std::int64_t>(0, cal.workBetween(e.start, e.finish));
    }
    return gap;
}

}  // namespace

void Scheduler::Impl::readSplits() {
    splitGap.assign(p.tasks.size(), 0);
    for (const Assignment& a : p.assignments) {
        if (a.remainingByTime.size() < 3) continue;
        const int ti = net.taskIndex(a.taskUid);
        if (ti < 0 || net.startNode[static_cast<size_t>(ti)] < 0) continue;
        const auto i = static_cast<size_t>(ti);
        const Task& t = p.tasks[i];
        if (t.summary || t.manual || t.actualFinish || byWork[i] || dur[i] == 0 ||
            DurationFormat::isElapsed(t.durationFormat))
            continue;
        auto entries = a.remainingByTime;
        std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.start < y.start; });
        const std::int64_t gap = gapOf(entries, cals[schedCal[i]]);
        if (gap > kMaxMinutes) throw ScheduleError(taskLabel(t) + ": the split of its work is out of range");
        splitGap[i] = std::max(splitGap[i], gap);
    }
}

}  // namespace nodrava::schedule
