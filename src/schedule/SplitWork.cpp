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
// work than its working time but more than none, even a few seconds, is a
// contour, not a split.
std::int64_t gapOf(const std::vector<TimephasedWork>& entries, const WorkCalendar& cal) {
    size_t first = entries.size(), last = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].minutes && !entries[i].split) {
            first = std::min(first, i);
            last = i;
        }
    std::int64_t gap = 0;
    for (size_t i = first + 1; i < last; ++i) {
        const TimephasedWork& e = entries[i];
        if (e.finish <= e.start || !e.split) continue;
        gap += std::max<std::int64_t>(0, cal.workBetween(e.start, e.finish));
    }
    return gap;
}

}  // namespace

namespace {

// A stretch of working time of a split task: work or a split.
struct Piece {
    std::int64_t minutes;
    bool work;
};

// The task's planned work as its pieces, in working time from its first work.
std::vector<Piece> piecesOf(const std::vector<TimephasedWork>& entries, const WorkCalendar& cal) {
    std::vector<Piece> out;
    size_t first = entries.size(), last = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].minutes && !entries[i].split) {
            first = std::min(first, i);
            last = i;
        }
    for (size_t i = first; i <= last && i < entries.size(); ++i) {
        const TimephasedWork& e = entries[i];
        if (!e.minutes || e.finish <= e.start) continue;
        const bool work = !e.split;
        const std::int64_t m = work ? *e.minutes : cal.workBetween(e.start, e.finish);
        if (m <= 0) continue;
        if (!out.empty() && out.back().work == work) out.back().minutes += m;
        else out.push_back({m, work});
    }
    return out;
}

// The pieces laid out from `start`: one entry a day, as the files keep them,
// with the work of each day, zero on the working days of a split and no value
// where the calendar does not work.
std::vector<TimephasedWork> layOut(const std::vector<Piece>& pieces, DateTime start, const WorkCalendar& cal) {
    std::vector<std::pair<std::int64_t, std::int64_t>> work;  // working-time spans with work
    std::int64_t w = cal.workAt(start);
    for (const Piece& pc : pieces) {
        if (pc.work) work.emplace_back(w, w + pc.minutes);
        w += pc.minutes;
    }
    std::vector<TimephasedWork> out;
    if (work.empty()) return out;
    const DateTime finish = cal.atWorkFinish(work.back().second);
    // Entries break at each day and at each piece's ends, so that a split
    // reads back as entries of zero work, never as a short day.
    std::vector<DateTime> cuts;
    for (DateTime d = start; d < finish; d += 1440) cuts.push_back(d);
    for (const auto& [from, to] : work) {
        cuts.push_back(cal.atWorkStart(from));
        cuts.push_back(cal.atWorkFinish(to));
    }
    cuts.push_back(finish);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    size_t k = 0;
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const DateTime d = cuts[c], e = cuts[c + 1];
        if (d < start || e > finish) continue;
        const std::int64_t a = cal.workAt(d), b = cal.workAt(e);
        TimephasedWork entry{d, e, std::nullopt, false};
        if (b > a) {
            std::int64_t done = 0;
            while (k < work.size() && work[k].second <= a) ++k;
            for (size_t j = k; j < work.size() && work[j].first < b; ++j)
                done += std::min(b, work[j].second) - std::max(a, work[j].first);
            entry.minutes = done;
            entry.split = done == 0;
        }
        out.push_back(entry);
    }
    return out;
}

}  // namespace

void Scheduler::Impl::moveSplits(size_t ti, DateTime start) {
    const auto it = splitAssignments.find(ti);
    if (it == splitAssignments.end()) return;
    const WorkCalendar& cal = cals[schedCal[ti]];
    auto firstWorkOf = [](const std::vector<TimephasedWork>& entries) {
        DateTime first = kNone;
        for (const TimephasedWork& e : entries)
            if (e.minutes && !e.split && (first == kNone || e.start < first)) first = e.start;
        return first;
    };
    for (size_t ai : it->second) {
        Assignment& a = p.assignments[ai];
        const DateTime firstWork = firstWorkOf(a.remainingByTime);
        if (firstWork == kNone || cal.workAt(firstWork) == cal.workAt(start)) continue;
        // Back where the file had it (a trial that was undone): the file's own
        // entries again, so that the save leaves them as they were.
        const auto kept = splitAsRead.find(ai);
        if (kept != splitAsRead.end() && cal.workAt(firstWorkOf(kept->second)) == cal.workAt(start)) {
            a.remainingByTime = kept->second;
            a.remainingMoved = false;
            continue;
        }
        if (kept == splitAsRead.end() && !a.remainingMoved) splitAsRead.emplace(ai, a.remainingByTime);
        auto entries = a.remainingByTime;
        std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.start < y.start; });
        a.remainingByTime = layOut(piecesOf(entries, cal), cal.nextWorkStart(start), cal);
        a.remainingMoved = true;
    }
}

void Scheduler::Impl::readSplits() {
    splitGap.assign(p.tasks.size(), 0);
    splitAssignments.clear();
    // Kept by assignment index: a list that changed leaves them nothing to name.
    // (Across a release of the tables too: the shape's counts stay.)
    if (p.assignments.size() != shape.assignments) splitAsRead.clear();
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
        if (gap > 0) splitAssignments[i].push_back(static_cast<size_t>(&a - p.assignments.data()));
    }
}

}  // namespace nodrava::schedule
