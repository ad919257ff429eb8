#pragma once
// Working-time arithmetic over one calendar of the project. The hours of every
// day are resolved once (exceptions, work weeks, base calendars) into a day
// table with running totals of working minutes, so each query is a lookup and
// a binary search rather than a walk through days.

#include "schedule/Model.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nodrava::schedule {

// Bad input the engine cannot schedule: a date outside the years it handles,
// a calendar without any working time, a duration or lag out of range.
class ScheduleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The hours that apply on one day, after exceptions, work weeks and bases.
DayHours resolveDayHours(const Project& project, const Calendar& calendar, std::int64_t day);

// The weekly hours used when a calendar (and its bases) leave a weekday open:
// Monday to Friday 08:00-12:00 and 13:00-17:00.
const DayHours& standardDayHours(int weekday);

class WorkCalendar {
public:
    // Earliest and latest days the engine schedules in (1900-01-01 .. 2199-12-31).
    static constexpr std::int64_t kFirstDay = -25567;
    static constexpr std::int64_t kLastDay = 84005;

    // A calendar of the project; `calendar` == nullptr gives the standard week.
    WorkCalendar(const Project& project, const Calendar* calendar);
    // Every minute is working time (elapsed durations and lags).
    static WorkCalendar elapsed();

    bool isElapsed() const { return elapsed_; }

    // Working minutes from a fixed origin up to `t`; differences are what count.
    std::int64_t workAt(DateTime t) const {
        if (elapsed_) return t;
        const std::int64_t day =
            t >= 0 ? t / kMinutesPerCalendarDay : -((-t + kMinutesPerCalendarDay - 1) / kMinutesPerCalendarDay);
        if (!built_ || day < first_ || day > last_) ensureDay(day);
        const auto i = static_cast<size_t>(day - first_);
        const int m = static_cast<int>(t - day * kMinutesPerCalendarDay);
        std::int64_t w = cum_[i];
        for (std::uint32_t k = spanStart_[i], end = spanStart_[i + 1]; k < end; ++k) {
            const WorkingTime& s = spans_[k];
            if (m <= s.from) break;
            w += (m < s.to ? m : s.to) - s.from;
        }
        return w;
    }
    // The instants where the working total w is reached: the start side (the
    // next work start when w falls between intervals) and the finish side (the
    // end of the interval that reaches it).
    DateTime atWorkStart(std::int64_t w) const { return elapsed_ ? w : lastNotPast(w); }
    DateTime atWorkFinish(std::int64_t w) const { return elapsed_ ? w : firstReaching(w); }
    // Working minutes between a and b, negative when b is before a.
    std::int64_t workBetween(DateTime a, DateTime b) const { return workAt(b) - workAt(a); }

    // Consumes `minutes` of work forward (backward when negative) from `t`; the
    // result is the end of the interval where work runs out going forward and
    // its start going backward.
    DateTime addWork(DateTime t, std::int64_t minutes) const;
    DateTime subWork(DateTime t, std::int64_t minutes) const { return addWork(t, -minutes); }
    // `t` when work goes on at `t`, else the start of the next working interval.
    DateTime nextWorkStart(DateTime t) const;
    // `t` when work went on just before `t`, else the end of the previous interval.
    DateTime prevWorkFinish(DateTime t) const;
    // Zero working minutes lie between the two instants.
    bool equivalent(DateTime a, DateTime b) const { return workAt(a) == workAt(b); }

private:
    WorkCalendar() = default;
    void ensureDay(std::int64_t day) const;
    bool build(std::int64_t first, std::int64_t last) const;  // false: no working time in the range
    // Earliest instant whose working total reaches w, and latest one not past w.
    DateTime firstReaching(std::int64_t w) const;
    DateTime lastNotPast(std::int64_t w) const;
    std::int64_t totalAtDayStart(std::int64_t day) const;
    size_t dayBelow(std::int64_t w, bool orEqual) const;

    const Project* project_ = nullptr;
    const Calendar* calendar_ = nullptr;
    bool elapsed_ = false;

    // Day table, grown on demand. cum_[i] = working minutes before day first_+i
    // counted from the table origin (cum_ has one entry more than days);
    // spans_[spanStart_[i] .. spanStart_[i+1]) are the day's working intervals.
    mutable std::int64_t first_ = 0;
    mutable std::int64_t last_ = -1;
    // The day whose start counts as zero work; fixed by the first build so that
    // totals stay comparable while the table grows.
    mutable std::int64_t originDay_ = 0;
    mutable bool built_ = false;
    mutable std::vector<std::int64_t> cum_;
    mutable double daysPerMinute_ = 0;  // days of the table per working minute, for the first guess
    mutable std::vector<std::uint32_t> spanStart_;
    mutable std::vector<WorkingTime> spans_;
};

}  // namespace nodrava::schedule
