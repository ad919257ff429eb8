#include "WriteProjectXml.h"

#include "schedule/FieldTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <stdexcept>

namespace nodrava::bench {

using namespace nodrava::schedule;

namespace {

std::string escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string date(const OptDate& d) { return d ? formatIsoDateTime(*d) : std::string(); }

std::string timeOfDay(int minutes) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:00", (minutes / 60) % 24, minutes % 60);
    return buf;
}

struct Out {
    FILE* f;
    void el(int indent, const char* name, const std::string& value) {
        for (int i = 0; i < indent; ++i) std::fputc('\t', f);
        std::fprintf(f, "<%s>%s</%s>\n", name, value.c_str(), name);
    }
    void el(int indent, const char* name, long long value) { el(indent, name, std::to_string(value)); }
    void dateEl(int indent, const char* name, const OptDate& d) {
        if (d) el(indent, name, date(d));
    }
    void open(int indent, const char* name) {
        for (int i = 0; i < indent; ++i) std::fputc('\t', f);
        std::fprintf(f, "<%s>\n", name);
    }
    void close(int indent, const char* name) {
        for (int i = 0; i < indent; ++i) std::fputc('\t', f);
        std::fprintf(f, "</%s>\n", name);
    }
};

std::string duration(std::int64_t minutes) {
    return "PT" + std::to_string(minutes / 60) + "H" + std::to_string(minutes % 60) + "M0S";
}

// Plain Monday-to-Friday working days from the first Monday on or after `from`.
struct WorkWeek5 {
    std::int64_t firstDay;
    DateTime start(std::int64_t workday) const {
        return (firstDay + workday / 5 * 7 + workday % 5) * kMinutesPerCalendarDay + 8 * 60;
    }
    DateTime finish(std::int64_t workdayEnd) const {
        return workdayEnd <= 0 ? start(0) : start(workdayEnd - 1) + 9 * 60;
    }
};

}  // namespace

void addStoredValues(Project& p) {
    if (p.calendars.empty()) {
        Calendar standard;
        standard.uid = 1;
        standard.name = "Standard";
        for (int d = 0; d < 7; ++d)
            standard.week.days[static_cast<size_t>(d)] =
                d >= 1 && d <= 5 ? DayHours{{480, 720}, {780, 1020}} : DayHours{};
        p.calendars.push_back(standard);
        p.calendarUid = 1;
    }
    if (!p.startDate) p.startDate = makeDateTime(2024, 1, 8, 8, 0);
    std::int64_t day = dayOf(*p.startDate);
    while (weekdayOf(day * kMinutesPerCalendarDay) != 1) ++day;
    const WorkWeek5 week{day};
    p.ensureFieldDefinition(FieldIds::Text1, "Text1").alias = "Milestone Code";
    for (size_t i = 0; i < p.tasks.size(); ++i) {
        Task& t = p.tasks[i];
        const auto at = static_cast<std::int64_t>(i / 20);
        const std::int64_t days = (t.duration + 479) / 480;
        t.start = t.earlyStart = t.lateStart = week.start(at);
        t.finish = t.earlyFinish = t.lateFinish = t.duration == 0 ? *t.start : week.finish(at + days);
        t.totalSlack = static_cast<std::int64_t>(i % 20) * 480;
        t.freeSlack = 0;
        if (t.uid % 10 == 0) t.setCustomValue(FieldIds::Text1, "M" + std::to_string(t.uid / 10));
    }
}

void writeProjectXml(const Project& p, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    Out o{f};
    std::fputs(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Project xmlns=\"http://schemas.microsoft.com/project\">\n",
        f);
    o.el(1, "SaveVersion", 14);
    o.el(1, "Name", escaped(p.name));
    if (!p.title.empty()) o.el(1, "Title", escaped(p.title));
    o.el(1, "ScheduleFromStart", p.scheduleFromStart ? 1 : 0);
    o.dateEl(1, "StartDate", p.startDate);
    o.dateEl(1, "FinishDate", p.finishDate);
    o.el(1, "CriticalSlackLimit", p.criticalSlackLimit);
    o.el(1, "CalendarUID", p.calendarUid);
    o.el(1, "DefaultStartTime", timeOfDay(p.defaultStartTime));
    o.el(1, "DefaultFinishTime", timeOfDay(p.defaultFinishTime));
    o.el(1, "MinutesPerDay", p.minutesPerDay);
    o.el(1, "MinutesPerWeek", p.minutesPerWeek);
    o.el(1, "DaysPerMonth", p.daysPerMonth);
    o.el(1, "HonorConstraints", p.honorConstraints ? 1 : 0);
    o.el(1, "MultipleCriticalPaths", p.multipleCriticalPaths ? 1 : 0);
    o.dateEl(1, "StatusDate", p.statusDate);
    o.dateEl(1, "CurrentDate", p.currentDate);
    if (!p.fieldDefinitions.empty()) {
        o.open(1, "ExtendedAttributes");
        for (const auto& d : p.fieldDefinitions) {
            o.open(2, "ExtendedAttribute");
            o.el(3, "FieldID", d.id);
            o.el(3, "FieldName", escaped(d.fieldName));
            if (!d.alias.empty()) o.el(3, "Alias", escaped(d.alias));
            o.close(2, "ExtendedAttribute");
        }
        o.close(1, "ExtendedAttributes");
    }
    o.open(1, "Calendars");
    for (const auto& c : p.calendars) {
        o.open(2, "Calendar");
        o.el(3, "UID", c.uid);
        o.el(3, "Name", escaped(c.name));
        o.el(3, "IsBaseCalendar", c.isBase ? 1 : 0);
        o.el(3, "BaseCalendarUID", c.baseUid);
        o.open(3, "WeekDays");
        for (int d = 0; d < 7; ++d) {
            const auto& day = c.week.days[static_cast<size_t>(d)];
            if (!day) continue;
            o.open(4, "WeekDay");
            o.el(5, "DayType", d + 1);
            o.el(5, "DayWorking", day->empty() ? 0 : 1);
            if (!day->empty()) {
                o.open(5, "WorkingTimes");
                for (const auto& w : *day) {
                    o.open(6, "WorkingTime");
                    o.el(7, "FromTime", timeOfDay(w.from));
                    o.el(7, "ToTime", timeOfDay(w.to));
                    o.close(6, "WorkingTime");
                }
                o.close(5, "WorkingTimes");
            }
            o.close(4, "WeekDay");
        }
        o.close(3, "WeekDays");
        o.close(2, "Calendar");
    }
    o.close(1, "Calendars");

    // Links are stored on their successor.
    std::vector<std::uint32_t> order(p.links.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return p.links[a].successorUid < p.links[b].successorUid;
    });
    o.open(1, "Tasks");
    for (const Task& t : p.tasks) {
        o.open(2, "Task");
        o.el(3, "UID", t.uid);
        o.el(3, "ID", t.id);
        if (t.isNull) {
            o.el(3, "IsNull", 1);
            o.close(2, "Task");
            continue;
        }
        o.el(3, "Name", escaped(t.name));
        o.el(3, "Manual", t.manual ? 1 : 0);
        o.el(3, "OutlineLevel", t.outlineLevel);
        o.dateEl(3, "Start", t.start);
        o.dateEl(3, "Finish", t.finish);
        o.el(3, "Duration", duration(t.duration));
        o.el(3, "DurationFormat", t.durationFormat);
        o.el(3, "Milestone", t.milestone ? 1 : 0);
        o.el(3, "Summary", t.summary ? 1 : 0);
        o.el(3, "Critical", t.critical ? 1 : 0);
        o.dateEl(3, "EarlyStart", t.earlyStart);
        o.dateEl(3, "EarlyFinish", t.earlyFinish);
        o.dateEl(3, "LateStart", t.lateStart);
        o.dateEl(3, "LateFinish", t.lateFinish);
        if (t.freeSlack) o.el(3, "FreeSlack", *t.freeSlack * 10);
        if (t.totalSlack) o.el(3, "TotalSlack", *t.totalSlack * 10);
        o.el(3, "PercentComplete", t.percentComplete);
        o.dateEl(3, "ActualStart", t.actualStart);
        o.dateEl(3, "ActualFinish", t.actualFinish);
        o.el(3, "ConstraintType", static_cast<int>(t.constraintType));
        o.el(3, "CalendarUID", t.calendarUid);
        o.dateEl(3, "ConstraintDate", t.constraintDate);
        o.dateEl(3, "Deadline", t.deadline);
        const auto first = std::lower_bound(order.begin(), order.end(), t.uid,
                                            [&](std::uint32_t i, int uid) { return p.links[i].successorUid < uid; });
        for (auto it = first; it != order.end() && p.links[*it].successorUid == t.uid; ++it) {
            const Link& l = p.links[*it];
            o.open(3, "PredecessorLink");
            o.el(4, "PredecessorUID", l.predecessorUid);
            o.el(4, "Type", static_cast<int>(l.type));
            o.el(4, "CrossProject", l.crossProject ? 1 : 0);
            o.el(4, "LinkLag", l.linkLag);
            o.el(4, "LagFormat", l.lagFormat);
            o.close(3, "PredecessorLink");
        }
        for (const auto& [id, value] : t.custom) {
            o.open(3, "ExtendedAttribute");
            o.el(4, "FieldID", id);
            o.el(4, "Value", escaped(value));
            o.close(3, "ExtendedAttribute");
        }
        o.close(2, "Task");
    }
    o.close(1, "Tasks");
    std::fputs("</Project>\n", f);
    if (std::ferror(f) || std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
    // Saved a while before it is opened, as a planner's schedule is: a file
    // written in the last two seconds is read into a copy instead of mapped.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

}  // namespace nodrava::bench
