// Which calendar places each task's work, runs its lags and counts its slack:
// the task's own, the one its work resources share, or the project's; and the
// tasks whose resources keep different calendars, scheduled by assignment.

#include "schedule/SchedulerState.h"

#include <cmath>

namespace nodrava::schedule {

using namespace scheduler_state;

size_t Scheduler::Impl::calendarFor(int uid) {
    const auto it = calIndex.find(uid);
    if (it != calIndex.end()) return it->second;
    const Calendar* c = p.calendarByUid(uid);
    if (!c) return projectCal;
    cals.emplace_back(p, c);
    calIndex.emplace(uid, cals.size() - 1);
    return cals.size() - 1;
}

void Scheduler::Impl::resetCalendars() {
    cals.clear();
    calIndex.clear();
    cals.push_back(WorkCalendar(p, p.calendarByUid(p.calendarUid)));
    projectCal = 0;
    calIndex.emplace(p.calendarUid, 0);
    cals.push_back(WorkCalendar::elapsed());
    elapsedCal = 1;
    const size_t n = p.tasks.size();
    schedCal.assign(n, static_cast<std::uint32_t>(projectCal));
    lagCal.assign(n, static_cast<std::uint32_t>(projectCal));
    slackCal.assign(n, static_cast<std::uint32_t>(projectCal));
}

std::unordered_map<int, int> Scheduler::Impl::resourceCalendars() const {
    std::unordered_map<int, int> resourceCalendar;
    for (const auto& r : p.resources)
        if (r.isWork && r.calendarUid >= 0) resourceCalendar.emplace(r.uid, r.calendarUid);
    return resourceCalendar;
}

std::unordered_map<int, int> Scheduler::Impl::taskResourceCalendars(
    const std::unordered_map<int, int>& resourceCalendar) const {
    std::unordered_map<int, int> taskResourceCalendar;  // -2: resources on different calendars
    for (const auto& a : p.assignments) {
        const auto rc = resourceCalendar.find(a.resourceUid);
        if (rc == resourceCalendar.end()) continue;
        const auto [it, fresh] = taskResourceCalendar.emplace(a.taskUid, rc->second);
        if (!fresh && it->second != rc->second) it->second = -2;
    }
    return taskResourceCalendar;
}

void Scheduler::Impl::chooseCalendars(size_t i, const std::unordered_map<int, int>& taskResourceCalendar) {
    const Task& t = p.tasks[i];
    if (t.calendarUid >= 0 && p.calendarByUid(t.calendarUid)) {
        lagCal[i] = schedCal[i] = static_cast<std::uint32_t>(calendarFor(t.calendarUid));
    } else if (!taskResourceCalendar.empty()) {
        const auto rc = taskResourceCalendar.find(t.uid);
        if (rc != taskResourceCalendar.end() && rc->second >= 0 && p.calendarByUid(rc->second))
            schedCal[i] = static_cast<std::uint32_t>(calendarFor(rc->second));
        else if (rc != taskResourceCalendar.end() && rc->second == -2 && !DurationFormat::isElapsed(t.durationFormat))
            byWorkTask.emplace(t.uid, i);
    }
    slackCal[i] = lagCal[i];
    if (DurationFormat::isElapsed(t.durationFormat)) slackCal[i] = schedCal[i] = static_cast<std::uint32_t>(elapsedCal);
}

// A task whose work resources keep different calendars finishes when its
// last assignment does: each assignment's work, at its units, runs on its
// resource's calendar from the task's start. Taken only where every work
// assignment gives its work and units and none has begun.
void Scheduler::Impl::readWorkSpans(const std::unordered_map<int, int>& resourceCalendar) {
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

}  // namespace nodrava::schedule
