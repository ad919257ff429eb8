// Reads calendars: the week, alternative work weeks and exceptions, each
// recurring exception kept as its rule.

#include "schedule/MspdiDocument.h"
#include "schedule/MspdiText.h"
#include "schedule/ShownText.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace nodrava::schedule::mspdi {

namespace {

// Guards against a recurrence that would never end in a damaged file.
constexpr int kMaxOccurrences = 10000;

[[noreturn]] void fail(pugi::xml_node node, std::string what) { throw ReadError{node, std::move(what)}; }

int intOf(pugi::xml_node node, int fallback) {
    if (!node) return fallback;
    const auto v = parseInt(node.child_value());
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        fail(node, std::string("Calendar ") + node.name() + ": '" + shownValue(node.child_value()) +
                       "' is not a whole number");
    return static_cast<int>(*v);
}

std::int64_t dayOfDate(pugi::xml_node node) {
    const auto v = parseIsoDateTime(trim(node.child_value()));
    if (!v)
        fail(node, std::string("Calendar ") + node.name() + ": '" + shownValue(node.child_value()) + "' is not a date");
    return dayOf(*v);
}

DayHours hoursOf(pugi::xml_node owner) {
    DayHours hours;
    const pugi::xml_node working = owner.child("DayWorking");
    if (working && std::string_view(trim(working.child_value())) == "0") return hours;
    for (pugi::xml_node w : owner.child("WorkingTimes").children("WorkingTime")) {
        const auto from = parseTimeOfDay(w.child_value("FromTime"));
        auto to = parseTimeOfDay(w.child_value("ToTime"));
        if (!from || !to) fail(w, "Calendar WorkingTime: a time of day does not parse");
        if (*to == 0) to = 1440;  // work that runs to midnight
        hours.push_back(WorkingTime{*from, *to});
    }
    if (hours.empty() && working) hours = {{8 * 60, 12 * 60}, {13 * 60, 17 * 60}};
    return hours;
}

// DayType 1..7 entries into the week; DayType 0 entries (old-style exceptions) into `old`.
void readWeekDays(pugi::xml_node weekDays, WeekPattern& week, std::vector<CalendarException>* old) {
    for (pugi::xml_node d : weekDays.children("WeekDay")) {
        const int type = intOf(d.child("DayType"), -1);
        if (type >= 1 && type <= 7) {
            week.days[static_cast<size_t>(type - 1)] = hoursOf(d);
        } else if (type == 0 && old) {
            const pugi::xml_node period = d.child("TimePeriod");
            if (!period) continue;
            CalendarException e;
            e.firstDay = dayOfDate(period.child("FromDate"));
            e.lastDay = dayOfDate(period.child("ToDate"));
            e.hours = hoursOf(d);
            if (e.lastDay >= e.firstDay) old->push_back(std::move(e));
        }
    }
}

void expandException(pugi::xml_node ex, std::vector<CalendarException>& out) {
    const pugi::xml_node period = ex.child("TimePeriod");
    if (!period) return;
    const std::int64_t from = dayOfDate(period.child("FromDate"));
    const std::int64_t to = dayOfDate(period.child("ToDate"));
    const int type = intOf(ex.child("Type"), 1);
    const int every = std::max(1, intOf(ex.child("Period"), 1));
    const bool byCount = intOf(ex.child("EnteredByOccurrences"), 0) == 1;
    int left = byCount ? intOf(ex.child("Occurrences"), 0) : kMaxOccurrences;
    if (left <= 0 || left > kMaxOccurrences) left = kMaxOccurrences;
    const int month = intOf(ex.child("Month"), 0) + 1;
    const int monthDay = intOf(ex.child("MonthDay"), 1);
    const int item = intOf(ex.child("MonthItem"), 3);
    const int position = intOf(ex.child("MonthPosition"), 0);
    const int mask = intOf(ex.child("DaysOfWeek"), 0);

    CalendarException proto;
    proto.hours = hoursOf(ex);
    proto.name = ex.child_value("Name");

    // A plain range of days is one exception, not a recurrence.
    if (type == 1 && every == 1 && (!byCount || left >= to - from + 1)) {
        proto.firstDay = from;
        proto.lastDay = to;
        if (to >= from) out.push_back(std::move(proto));
        return;
    }
    proto.recurring = true;
    proto.firstDay = from;
    proto.rule = Recurrence{type, every, month, monthDay, item, position, mask};
    // The series is kept as its rule; only the day of its last occurrence
    // (the count may end it before ToDate) is found here, without a record per day.
    std::optional<std::int64_t> last;
    auto add = [&](std::int64_t day) {
        if (day < from || day > to || left <= 0) return;
        last = day;
        --left;
    };
    const CivilDate start = civilFromDays(from);
    switch (type) {
        case 1:
        case 7: {
            if (to < from) break;
            const std::int64_t n = std::min<std::int64_t>(left, (to - from) / every + 1);
            last = from + (n - 1) * every;
            break;
        }
        case 6: {
            if ((mask & 0x7F) == 0 || to < from) break;
            // Week by week: every `every`-th week from the one holding FromDate.
            const std::int64_t week0 = from - weekdayOf(from * kMinutesPerCalendarDay);
            for (std::int64_t w = week0; w <= to && left > 0; w += 7 * std::int64_t{every})
                for (int wd = 0; wd < 7 && left > 0; ++wd)
                    if (mask >> wd & 1) add(w + wd);
            break;
        }
        case 4:
        case 5: {
            // Months counted from year 0 in 64 bits: a huge Period just ends the series.
            for (std::int64_t k = std::int64_t{start.year} * 12 + (start.month - 1), guard = 0;
                 guard < kMaxOccurrences && left > 0; k += every, ++guard) {
                if (k / 12 > 9999) break;
                const int y = static_cast<int>(k / 12), m = static_cast<int>(k % 12) + 1;
                if (daysFromCivil(y, m, 1) > to) break;
                add(type == 4 ? daysFromCivil(y, m, std::min(monthDay, daysInMonth(y, m)))
                              : nthWeekdayOfMonth(y, m, item, position));
            }
            break;
        }
        case 2:
        case 3: {
            if (month < 1 || month > 12) fail(ex.child("Month"), "Calendar Exception Month is out of range");
            for (int y = start.year; left > 0 && y <= 9999 && daysFromCivil(y, 1, 1) <= to; ++y)
                add(type == 2 ? daysFromCivil(y, month, std::min(monthDay, daysInMonth(y, month)))
                              : nthWeekdayOfMonth(y, month, item, position));
            break;
        }
        default:
            proto.recurring = false;
            proto.rule = Recurrence{};
            proto.firstDay = from;
            proto.lastDay = to;
            if (to >= from) out.push_back(std::move(proto));
            return;
    }
    if (!last) return;
    proto.lastDay = *last;
    out.push_back(std::move(proto));
}

}  // namespace

void readCalendars(pugi::xml_node calendars, Project& project) {
    for (pugi::xml_node c : calendars.children("Calendar")) {
        Calendar cal;
        cal.uid = intOf(c.child("UID"), 0);
        cal.name = c.child_value("Name");
        if (const auto b = c.child("IsBaseCalendar")) cal.isBase = parseFlag(b.child_value()).value_or(true);
        cal.baseUid = intOf(c.child("BaseCalendarUID"), -1);

        std::vector<CalendarException> old;
        readWeekDays(c.child("WeekDays"), cal.week, &old);
        if (const pugi::xml_node exceptions = c.child("Exceptions")) {
            for (pugi::xml_node ex : exceptions.children("Exception")) expandException(ex, cal.exceptions);
        } else {
            cal.exceptions = std::move(old);  // files without Exceptions keep them as DayType 0
        }
        for (pugi::xml_node w : c.child("WorkWeeks").children("WorkWeek")) {
            WorkWeek ww;
            const pugi::xml_node period = w.child("TimePeriod");
            if (!period) continue;
            ww.firstDay = dayOfDate(period.child("FromDate"));
            ww.lastDay = dayOfDate(period.child("ToDate"));
            ww.name = w.child_value("Name");
            readWeekDays(w.child("WeekDays"), ww.week, nullptr);
            cal.workWeeks.push_back(std::move(ww));
        }
        project.calendars.push_back(std::move(cal));
    }
}

}  // namespace nodrava::schedule::mspdi
