#include "schedule/CpmCompare.h"

#include "schedule/Calendar.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace nodrava::schedule {

const FieldComparison* CompareResult::field(const std::string& name) const {
    for (const auto* list : {&fields, &asStored, &manualFields})
        for (const auto& f : *list)
            if (f.field == name) return &f;
    return nullptr;
}

namespace {

struct Stored {
    size_t index;
    OptDate start, finish, earlyStart, earlyFinish, lateStart, lateFinish;
    OptMinutes totalSlack, freeSlack;
};

std::string dateText(const OptDate& d) { return d ? formatIsoDateTime(*d) : std::string("NA"); }

// Working minutes as days of the project's working day: "1.5 days", "0 days".
std::string daysText(std::int64_t minutes, int minutesPerDay) {
    const double days = static_cast<double>(minutes) / (minutesPerDay > 0 ? minutesPerDay : 480);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", days);
    std::string text = buf;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text + (text == "1" || text == "-1" ? " day" : " days");
}

}  // namespace

CompareResult recalculateAndCompare(Project& project, SchedulerOptions options, size_t maxDifferences) {
    project.reindex();
    std::vector<Stored> stored;
    struct Kept {
        size_t index;
        OptDate start, finish;
        OptMinutes totalSlack;
    };
    std::vector<Kept> byHand;
    for (size_t i = 0; i < project.tasks.size(); ++i) {
        const Task& t = project.tasks[i];
        if (t.isNull || t.uid == 0 || !t.active) continue;
        if (t.manual) {
            byHand.push_back({i, t.start, t.finish, t.totalSlack});
            continue;
        }
        stored.push_back(
            {i, t.start, t.finish, t.earlyStart, t.earlyFinish, t.lateStart, t.lateFinish, t.totalSlack, t.freeSlack});
    }
    Scheduler scheduler(project, options);
    CompareResult result;
    result.report = scheduler.recalculate();
    result.tasks = static_cast<int>(stored.size());
    result.manual = static_cast<int>(byHand.size());

    std::map<int, std::unique_ptr<WorkCalendar>> calendars;
    auto calendarOf = [&](const Task& t) -> const WorkCalendar& {
        static const WorkCalendar elapsed = WorkCalendar::elapsed();
        if (DurationFormat::isElapsed(t.durationFormat)) return elapsed;
        const int uid =
            t.calendarUid >= 0 && project.calendarByUid(t.calendarUid) ? t.calendarUid : project.calendarUid;
        auto& c = calendars[uid];
        if (!c) c = std::make_unique<WorkCalendar>(project, project.calendarByUid(uid));
        return *c;
    };

    const char* names[] = {"Start",     "Finish",     "EarlyStart", "EarlyFinish",
                           "LateStart", "LateFinish", "TotalSlack", "FreeSlack"};
    for (const char* n : names) result.fields.push_back({n, 0, 0, {}});
    for (const auto& s : stored) {
        const Task& t = project.tasks[s.index];
        const WorkCalendar& cal = calendarOf(t);
        const OptDate* want[] = {&s.start, &s.finish, &s.earlyStart, &s.earlyFinish, &s.lateStart, &s.lateFinish};
        const OptDate* got[] = {&t.start, &t.finish, &t.earlyStart, &t.earlyFinish, &t.lateStart, &t.lateFinish};
        auto note = [&](FieldComparison& f, const std::string& w, const std::string& g) {
            if (f.differences.size() < maxDifferences)
                f.differences.push_back("ID " + std::to_string(t.id) + " (UID " + std::to_string(t.uid) + ") " +
                                        t.name + ": stored " + w + ", computed " + g);
        };
        for (size_t k = 0; k < 6; ++k) {
            if (!*want[k]) continue;
            FieldComparison& f = result.fields[k];
            ++f.compared;
            bool same = false;
            try {
                same = *got[k] && cal.equivalent(**want[k], **got[k]);
            } catch (const ScheduleError&) {
                same = false;
            }
            if (same) ++f.matched;
            else note(f, dateText(*want[k]), dateText(*got[k]));
        }
        const OptMinutes* wantS[] = {&s.totalSlack, &s.freeSlack};
        const OptMinutes* gotS[] = {&t.totalSlack, &t.freeSlack};
        for (size_t k = 0; k < 2; ++k) {
            if (!*wantS[k]) continue;
            FieldComparison& f = result.fields[6 + k];
            ++f.compared;
            if (*gotS[k] && std::llabs(**gotS[k] - **wantS[k]) <= 1) ++f.matched;
            else
                note(f, daysText(**wantS[k], project.minutesPerDay),
                     *gotS[k] ? daysText(**gotS[k], project.minutesPerDay) : std::string("NA"));
        }
    }
    auto noteIn = [&](FieldComparison& f, const Task& t, const std::string& w, const std::string& g) {
        if (f.differences.size() < maxDifferences)
            f.differences.push_back("ID " + std::to_string(t.id) + " (UID " + std::to_string(t.uid) + ") " + t.name +
                                    ": stored " + w + ", computed " + g);
    };
    result.asStored = {{"StartAsStored", 0, 0, {}}, {"FinishAsStored", 0, 0, {}}};
    for (const auto& st : stored) {
        const Task& t = project.tasks[st.index];
        const OptDate* want[] = {&st.start, &st.finish};
        const OptDate* got[] = {&t.start, &t.finish};
        for (size_t j = 0; j < 2; ++j) {
            if (!*want[j]) continue;
            FieldComparison& f = result.asStored[j];
            ++f.compared;
            if (*got[j] == *want[j]) ++f.matched;
            else noteIn(f, t, dateText(*want[j]), dateText(*got[j]));
        }
    }
    // Tasks scheduled by hand keep their dates to the minute.
    result.manualFields = {
        {"ManualTaskStart", 0, 0, {}}, {"ManualTaskFinish", 0, 0, {}}, {"ManualTaskTotalSlack", 0, 0, {}}};
    for (const auto& k : byHand) {
        const Task& t = project.tasks[k.index];
        const OptDate* want[] = {&k.start, &k.finish};
        const OptDate* got[] = {&t.start, &t.finish};
        for (size_t j = 0; j < 2; ++j) {
            if (!*want[j]) continue;
            FieldComparison& f = result.manualFields[j];
            ++f.compared;
            if (*got[j] == *want[j]) ++f.matched;
            else noteIn(f, t, dateText(*want[j]), dateText(*got[j]));
        }
        if (k.totalSlack) {
            FieldComparison& f = result.manualFields[2];
            ++f.compared;
            if (t.totalSlack && std::llabs(*t.totalSlack - *k.totalSlack) <= 1) ++f.matched;
            else
                noteIn(f, t, daysText(*k.totalSlack, project.minutesPerDay),
                       t.totalSlack ? daysText(*t.totalSlack, project.minutesPerDay) : std::string("NA"));
        }
    }
    return result;
}

}  // namespace nodrava::schedule
