#include "schedule/Calendar.h"

#include <algorithm>
#include <array>

namespace nodrava::schedule {

namespace {

constexpr int kMaxBaseDepth = 16;  // a base chain longer than this is a loop in the file

const CalendarException* exceptionOn(const Calendar& c, std::int64_t day) {
    const CalendarException* recurring = nullptr;
    for (const auto& e : c.exceptions) {
        if (!e.occursOn(day)) continue;
        if (!e.recurring) return &e;  // a single exception beats a recurring one
        if (!recurring) recurring = &e;
    }
    return recurring;
}

// The exception that holds each day of a range, for one calendar: worked out
// once per table build by walking each exception over the range, instead of
// asking every exception about every day.
class ExceptionDays {
public:
    ExceptionDays(const Calendar& c, std::int64_t first, std::int64_t last)
        : calendar(&c), first_(first), win_(static_cast<size_t>(last - first + 1), -1) {
        std::vector<char> single(win_.size(), 0);
        for (size_t i = 0; i < c.exceptions.size(); ++i) {
            const CalendarException& e = c.exceptions[i];
            for (std::int64_t d = std::max(first, e.firstDay), end = std::min(last, e.lastDay); d <= end; ++d) {
                const auto k = static_cast<size_t>(d - first);
                if (single[k] || (e.recurring && win_[k] >= 0) || !e.occursOn(d)) continue;
                win_[k] = static_cast<int>(i);  // the first single one wins, else the first recurring one
                single[k] = !e.recurring;
            }
        }
    }
    const CalendarException* on(std::int64_t day) const {
        const int i = win_[static_cast<size_t>(day - first_)];
        return i < 0 ? nullptr : &calendar->exceptions[static_cast<size_t>(i)];
    }
    const Calendar* calendar;

private:
    std::int64_t first_;
    std::vector<int> win_;
};

const Calendar* baseOf(const Project& project, const Calendar& c) {
    if (c.baseUid < 0 || c.baseUid == c.uid) return nullptr;
    return project.calendarByUid(c.baseUid);
}

template <typename Lookup>
const DayHours* weekHours(const Project& project, const Calendar& c, std::int64_t day, int depth,
                          const Lookup& exceptionOf) {
    const int wd = static_cast<int>(((day % 7) + 7 + 4) % 7);
    for (const auto& ww : c.workWeeks)
        if (day >= ww.firstDay && day <= ww.lastDay && ww.week.days[static_cast<size_t>(wd)])
            return &*ww.week.days[static_cast<size_t>(wd)];
    if (c.week.days[static_cast<size_t>(wd)]) return &*c.week.days[static_cast<size_t>(wd)];
    if (depth < kMaxBaseDepth)
        if (const Calendar* base = baseOf(project, c)) {
            if (const auto* e = exceptionOf(*base, day)) return &e->hours;
            return weekHours(project, *base, day, depth + 1, exceptionOf);
        }
    return &standardDayHours(wd);
}

// Sorted, merged spans inside 0..1440, so that the arithmetic can trust them.
DayHours normalised(const DayHours& in) {
    DayHours out;
    for (auto w : in) {
        w.from = std::clamp(w.from, 0, 1440);
        w.to = std::clamp(w.to, 0, 1440);
        if (w.to > w.from) out.push_back(w);
    }
    std::sort(out.begin(), out.end(), [](const WorkingTime& a, const WorkingTime& b) { return a.from < b.from; });
    DayHours merged;
    for (const auto& w : out) {
        if (!merged.empty() && w.from <= merged.back().to) merged.back().to = std::max(merged.back().to, w.to);
        else merged.push_back(w);
    }
    return merged;
}

std::string dayText(std::int64_t day) {
    const CivilDate c = civilFromDays(day);
    return std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
}

}  // namespace

int daysInMonth(int year, int month) {
    const int next = month == 12 ? 1 : month + 1;
    return static_cast<int>(daysFromCivil(month == 12 ? year + 1 : year, next, 1) - daysFromCivil(year, month, 1));
}

std::int64_t nthWeekdayOfMonth(int year, int month, int item, int position) {
    const int weekday = item - 3;
    if (position >= 4) {
        const std::int64_t last = daysFromCivil(year, month, daysInMonth(year, month));
        const int wd = weekdayOf(last * kMinutesPerCalendarDay);
        return last - ((wd - weekday + 7) % 7);
    }
    const std::int64_t first = daysFromCivil(year, month, 1);
    const int wd = weekdayOf(first * kMinutesPerCalendarDay);
    return first + ((weekday - wd + 7) % 7) + 7 * position;
}

bool CalendarException::occursOn(std::int64_t day) const {
    if (day < firstDay || day > lastDay) return false;
    const Recurrence& r = rule;
    const auto every = static_cast<std::int64_t>(std::max(1, r.every));
    switch (r.type) {
        case 1:
        case 7: return (day - firstDay) % every == 0;
        case 6: {
            const int wd = weekdayOf(day * kMinutesPerCalendarDay);
            const std::int64_t week0 = firstDay - weekdayOf(firstDay * kMinutesPerCalendarDay);
            return (r.mask >> wd & 1) && ((day - week0) / 7) % every == 0;
        }
        case 4:
        case 5: {
            const CivilDate c = civilFromDays(day), s = civilFromDays(firstDay);
            const std::int64_t months = (std::int64_t{c.year} - s.year) * 12 + (c.month - s.month);
            if (months % every != 0) return false;
            return day == (r.type == 4
                               ? daysFromCivil(c.year, c.month, std::min(r.monthDay, daysInMonth(c.year, c.month)))
                               : nthWeekdayOfMonth(c.year, c.month, r.item, r.position));
        }
        case 2:
        case 3: {
            const CivilDate c = civilFromDays(day);
            if (c.month != r.month) return false;
            return day == (r.type == 2
                               ? daysFromCivil(c.year, r.month, std::min(r.monthDay, daysInMonth(c.year, r.month)))
                               : nthWeekdayOfMonth(c.year, r.month, r.item, r.position));
        }
        default: return true;
    }
}

const DayHours& standardDayHours(int weekday) {
    static const DayHours off;
    static const DayHours work{{8 * 60, 12 * 60}, {13 * 60, 17 * 60}};
    return (weekday == 0 || weekday == 6) ? off : work;
}

namespace {
template <typename Lookup>
DayHours resolveWith(const Project& project, const Calendar& calendar, std::int64_t day, const Lookup& exceptionOf) {
    if (const auto* e = exceptionOf(calendar, day)) return normalised(e->hours);
    if (const Calendar* base = baseOf(project, calendar))
        if (const auto* e = exceptionOf(*base, day)) return normalised(e->hours);
    return normalised(*weekHours(project, calendar, day, 0, exceptionOf));
}
}  // namespace

DayHours resolveDayHours(const Project& project, const Calendar& calendar, std::int64_t day) {
    return resolveWith(project, calendar, day, exceptionOn);
}

WorkCalendar::WorkCalendar(const Project& project, const Calendar* calendar)
    : project_(&project), calendar_(calendar) {}

WorkCalendar WorkCalendar::elapsed() {
    WorkCalendar c;
    c.elapsed_ = true;
    return c;
}

void WorkCalendar::ensureDay(std::int64_t day) const {
    if (built_ && day >= first_ && day <= last_) return;
    if (day < kFirstDay || day > kLastDay)
        throw ScheduleError("The date " + dayText(day) + " lies outside the years 1900 to 2199 that can be scheduled");
    std::int64_t first = day - 400, last = day + 800;
    if (built_) {
        // Grow by at least the current span so repeated misses stay rare.
        const std::int64_t span = last_ - first_ + 1;
        first = std::min(first_, day < first_ ? day - span : first_);
        last = std::max(last_, day > last_ ? day + span : last_);
    }
    // A first table without any working time (a long shutdown) widens until it
    // finds some; only a calendar without work in all the years is refused.
    for (;;) {
        first = std::max(first, kFirstDay);
        last = std::min(last, kLastDay);
        if (build(first, last)) return;
        if (first == kFirstDay && last == kLastDay)
            throw ScheduleError("The calendar \"" + (calendar_ ? calendar_->name : std::string("Standard")) +
                                "\" has no working time between " + dayText(first) + " and " + dayText(last));
        const std::int64_t span = last - first + 1;
        first -= span;
        last += span;
    }
}

bool WorkCalendar::build(std::int64_t first, std::int64_t last) const {
    std::vector<std::int64_t> cum;
    std::vector<std::uint32_t> starts;
    std::vector<WorkingTime> spans;
    const size_t n = static_cast<size_t>(last - first + 1);
    cum.reserve(n + 1);
    starts.reserve(n + 1);
    spans.reserve(n * 2);
    std::int64_t total = 0;
    bool anyWork = false;
    // The calendar and its bases, each with its exceptions laid over the range.
    std::vector<ExceptionDays> painted;
    auto exceptionOf = [&](const Calendar& c, std::int64_t day) -> const CalendarException* {
        if (c.exceptions.empty()) return nullptr;
        for (const auto& p : painted)
            if (p.calendar == &c) return p.on(day);
        painted.emplace_back(c, first, last);
        return painted.back().on(day);
    };
    for (std::int64_t d = first; d <= last; ++d) {
        cum.push_back(total);
        starts.push_back(static_cast<std::uint32_t>(spans.size()));
        const DayHours hours = calendar_ ? resolveWith(*project_, *calendar_, d, exceptionOf)
                                         : standardDayHours(static_cast<int>(((d % 7) + 7 + 4) % 7));
        for (const auto& w : hours) {
            spans.push_back(w);
            total += w.to - w.from;
            anyWork = true;
        }
    }
    cum.push_back(total);
    starts.push_back(static_cast<std::uint32_t>(spans.size()));
    if (!anyWork) return false;
    if (!built_) originDay_ = first;
    // Keep zero at the start of the origin day.
    const std::int64_t shift = cum[static_cast<size_t>(originDay_ - first)];
    for (auto& v : cum) v -= shift;
    cum_ = std::move(cum);
    daysPerMinute_ = static_cast<double>(cum_.size() - 1) / static_cast<double>(cum_.back() - cum_.front());
    spanStart_ = std::move(starts);
    spans_ = std::move(spans);
    first_ = first;
    last_ = last;
    built_ = true;
    return true;
}

std::int64_t WorkCalendar::totalAtDayStart(std::int64_t day) const { return cum_[static_cast<size_t>(day - first_)]; }

size_t WorkCalendar::dayBelow(std::int64_t w, bool orEqual) const {
    // The last day whose starting total lies below w (or at w): guessed from
    // the average working day, then walked, as weeks mostly repeat.
    const size_t days = cum_.size() - 1;
    const double guess = static_cast<double>(w - cum_.front()) * daysPerMinute_;
    size_t i = guess <= 0 ? 0 : static_cast<size_t>(guess);
    if (i >= days) i = days - 1;
    const std::int64_t* c = cum_.data();
    if (orEqual) {
        while (i > 0 && c[i] > w) --i;
        while (i + 1 < days && c[i + 1] <= w) ++i;
    } else {
        while (i > 0 && c[i] >= w) --i;
        while (i + 1 < days && c[i + 1] < w) ++i;
    }
    return i;
}

DateTime WorkCalendar::firstReaching(std::int64_t w) const {
    // The day in which work passes w: the last day starting below w.
    for (;;) {
        if (w > cum_.front() && w <= cum_.back()) break;
        ensureDay(w <= cum_.front() ? first_ - 1 : last_ + 1);
    }
    size_t i = dayBelow(w, false);
    std::int64_t r = w - cum_[i];
    for (std::uint32_t k = spanStart_[i]; k < spanStart_[i + 1]; ++k) {
        const auto& s = spans_[k];
        const int len = s.to - s.from;
        if (r <= len) return (first_ + static_cast<std::int64_t>(i)) * kMinutesPerCalendarDay + s.from + r;
        r -= len;
    }
    return (first_ + static_cast<std::int64_t>(i) + 1) * kMinutesPerCalendarDay;  // not reached
}

DateTime WorkCalendar::lastNotPast(std::int64_t w) const {
    // The day in which work goes on after w: the first day ending above w.
    for (;;) {
        if (w >= cum_.front() && w < cum_.back()) break;
        ensureDay(w < cum_.front() ? first_ - 1 : last_ + 1);
    }
    size_t i = dayBelow(w, true);
    std::int64_t r = w - cum_[i];
    for (std::uint32_t k = spanStart_[i]; k < spanStart_[i + 1]; ++k) {
        const auto& s = spans_[k];
        const int len = s.to - s.from;
        if (r < len) return (first_ + static_cast<std::int64_t>(i)) * kMinutesPerCalendarDay + s.from + r;
        r -= len;
    }
    return (first_ + static_cast<std::int64_t>(i) + 1) * kMinutesPerCalendarDay;  // not reached
}

DateTime WorkCalendar::addWork(DateTime t, std::int64_t minutes) const {
    if (minutes == 0) return t;
    if (elapsed_) return t + minutes;
    const std::int64_t w = workAt(t);
    return minutes > 0 ? firstReaching(w + minutes) : lastNotPast(w + minutes);
}

DateTime WorkCalendar::nextWorkStart(DateTime t) const {
    if (elapsed_) return t;
    return lastNotPast(workAt(t));
}

DateTime WorkCalendar::prevWorkFinish(DateTime t) const {
    if (elapsed_) return t;
    const std::int64_t w = workAt(t);
    // At the very start of the table nothing earlier reaches w: grow it first.
    while (w <= cum_.front()) ensureDay(first_ - 1);
    return firstReaching(w);
}

}  // namespace nodrava::schedule
