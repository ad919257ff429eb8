#pragma once
// The schedule as the built-in host holds it: project, calendars, tasks in row
// order and the links between them. Plain data; the scheduler, the field table,
// the views and the Project XML reader and writer work on it.

#include "DateTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nodrava::schedule {

// Field identifiers as the Project XML files and the host's field lookup use them
// (task fields are 0x0B400000 plus an index).
using FieldId = std::int32_t;

// Link types as stored in the files.
enum class LinkType : std::uint8_t { FF = 0, FS = 1, SF = 2, SS = 3 };

// The codes a file or a caller may give as a link type.
constexpr bool validLinkType(int code) { return code >= 0 && code <= 3; }
// Which end of the predecessor the link leaves from, and which end of the
// successor it drives: start or finish.
constexpr bool linkFromStart(LinkType t) { return t == LinkType::SS || t == LinkType::SF; }
constexpr bool linkToStart(LinkType t) { return t == LinkType::SS || t == LinkType::FS; }

// Constraint types as stored in the files.
enum class ConstraintType : std::uint8_t {
    AsSoonAsPossible = 0,
    AsLateAsPossible = 1,
    MustStartOn = 2,
    MustFinishOn = 3,
    StartNoEarlierThan = 4,
    StartNoLaterThan = 5,
    FinishNoEarlierThan = 6,
    FinishNoLaterThan = 7,
};

// Duration and lag display units (LagFormat / DurationFormat codes). Only the
// unit matters to the engine: elapsed units run on a 24x7 clock, percent lags
// are a share of the predecessor's duration.
namespace DurationFormat {
constexpr int Minutes = 3, ElapsedMinutes = 4, Hours = 5, ElapsedHours = 6, Days = 7, ElapsedDays = 8, Weeks = 9,
              ElapsedWeeks = 10, Months = 11, ElapsedMonths = 12, Percent = 19, ElapsedPercent = 20;
// Strips the "estimated" offset (code + 32) and answers the plain unit code.
constexpr int base(int code) { return (code >= 35 && code <= 52) ? code - 32 : code; }
constexpr bool isElapsed(int code) {
    const int b = base(code);
    return b == 4 || b == 6 || b == 8 || b == 10 || b == 12 || b == 20;
}
constexpr bool isPercent(int code) {
    const int b = base(code);
    return b == 19 || b == 20;
}
}  // namespace DurationFormat

// A span of working time within one day, in minutes from midnight; `to` may be 1440.
struct WorkingTime {
    int from = 0;
    int to = 0;
    friend bool operator==(const WorkingTime&, const WorkingTime&) = default;
};
using DayHours = std::vector<WorkingTime>;  // empty = non-working day

// The seven weekdays, Sunday first. nullopt = not given here (inherit from the base).
struct WeekPattern {
    std::array<std::optional<DayHours>, 7> days;
};

// How a recurring exception repeats, as the file numbers it: 1/7 every
// `every` days, 6 on the weekdays of `mask` every `every` weeks, 4 on day
// `monthDay` and 5 on the `position`-th weekday `item` every `every` months,
// 2 and 3 the same once a year in `month`. Type 0: every day of the range.
struct Recurrence {
    int type = 0;
    int every = 1;
    int month = 1;  // 1..12
    int monthDay = 1;
    int item = 3;      // 3 = Sunday .. 9 = Saturday
    int position = 0;  // 0..3, 4 = last
    int mask = 0;      // bit 0 = Sunday
};

// A range of whole days with other hours than the week gives (non-working when
// `hours` is empty). A recurring exception is one record with its rule, not a
// record per occurrence: a long series costs no more memory than a short one.
struct CalendarException {
    std::int64_t firstDay = 0;  // days since 1970-01-01, inclusive
    std::int64_t lastDay = 0;   // inclusive; for a series, its last occurrence
    DayHours hours;
    bool recurring = false;  // a single exception beats a recurring one on the same day
    std::string name;
    Recurrence rule;

    bool occursOn(std::int64_t day) const;
};

// The day of the `position`-th (0..3, 4 = last) weekday `item` (3 = Sunday ..
// 9 = Saturday) of a month, and the month's length.
std::int64_t nthWeekdayOfMonth(int year, int month, int item, int position);
int daysInMonth(int year, int month);

// An alternative week for a range of days.
struct WorkWeek {
    std::int64_t firstDay = 0;
    std::int64_t lastDay = 0;
    WeekPattern week;
    std::string name;
};

struct Calendar {
    int uid = 0;
    std::string name;
    bool isBase = true;
    int baseUid = -1;  // -1 (or a UID that names no calendar) = none
    WeekPattern week;
    std::vector<WorkWeek> workWeeks;
    std::vector<CalendarException> exceptions;
};

struct Baseline {
    OptDate start;
    OptDate finish;
};

// Minutes that may be unset (a duration or slack the file does not give).
using OptMinutes = CompactOptional<std::int64_t>;
static_assert(sizeof(OptMinutes) == sizeof(std::int64_t));

// Members are ordered by size so a task carries no padding: a schedule holds
// a hundred thousand of them, and every walk reads them. A task starts a cache
// line, and what the passes over every task read (row, kind of row, custom
// values) sits in its first line, the dates of the chart and sort in the second.
struct alignas(64) Task {
    int uid = 0;
    int id = 0;  // row number; UID 0 (the project summary) has ID 0
    int outlineLevel = 1;
    int durationFormat = DurationFormat::Days;
    int percentComplete = 0;
    int calendarUid = -1;  // -1 = none
    ConstraintType constraintType = ConstraintType::AsSoonAsPossible;
    bool isNull = false;  // a blank row: only UID and ID mean anything
    bool summary = false;
    bool milestone = false;
    bool manual = false;
    bool active = true;
    bool critical = false;
    bool ignoreResourceCalendar = false;

    // Custom field values by identifier, in the file's own text form (dates as
    // "2018-10-18T08:00:00", flags 0/1, numbers in decimal). Kept in file order;
    // an absent entry is an empty value.
    std::vector<std::pair<FieldId, std::string>> custom;

    // Working minutes (elapsed minutes when durationFormat is an elapsed unit).
    std::int64_t duration = 0;
    OptMinutes remainingDuration;  // minutes, when the file gives it

    OptDate start, finish;
    OptDate earlyStart, earlyFinish, lateStart, lateFinish;
    OptDate actualStart, actualFinish;
    OptDate stop, resume;
    OptDate manualStart, manualFinish;
    // Working minutes (fractions of a minute are dropped).
    OptMinutes totalSlack, freeSlack;

    OptDate constraintDate;
    OptDate deadline;

    std::string name;

    // Baseline 0 is "Baseline", 1..10 are "Baseline1".."Baseline10".
    static constexpr int kBaselineCount = 11;
    // Baseline n as the task has it: an empty one where it has none.
    const Baseline& baseline(int n) const;
    // Baseline n to write into, made empty on first use.
    Baseline& editBaseline(int n);

    // Sets the constraint type as the planning tool does: As Soon and As Late As
    // Possible carry no date; a dated type given without one takes the task's
    // own start (start types) or finish (finish types), so it never stands
    // without the date it needs.
    void setConstraintType(ConstraintType type);

    const std::string* customValue(FieldId field) const;
    // Sets (or, with an empty value, removes) a custom value.
    void setCustomValue(FieldId field, std::string value);
    // The same, written over the text held so far: a field rewritten many times
    // (a trace code growing by one code per row) keeps its storage.
    void assignCustomValue(FieldId field, std::string_view value);

private:
    // Up to the highest baseline the task has; most tasks have none or one.
    std::vector<Baseline> baselines_;
};
static_assert(sizeof(Task) <= 256, "a task record stays within four cache lines' worth");

struct Link {
    int predecessorUid = 0;
    int successorUid = 0;
    // As stored in the file: tenths of a minute, or a whole percent of the
    // predecessor's duration when the lag format is a percent unit.
    std::int64_t linkLag = 0;
    int lagFormat = DurationFormat::Days;
    LinkType type = LinkType::FS;
    bool crossProject = false;

    // Lag in minutes for a predecessor of the given duration (percent lags need it).
    double lagMinutes(std::int64_t predecessorDuration) const;
};
static_assert(sizeof(Link) <= 24);

struct Resource {
    int uid = 0;
    std::string name;
    int calendarUid = -1;
    bool isWork = true;
};

// One entry of an assignment's work by time (TimephasedData): the working
// minutes done or planned in [start, finish); nullopt where the file gives no
// value (a stretch without working time). Planned work of zero where the
// calendar works marks a split.
struct TimephasedWork {
    DateTime start = 0, finish = 0;
    OptMinutes minutes;  // rounded: a few seconds of work read as 0
    bool split = false;  // the value is zero: no work at all
};

struct Assignment {
    int taskUid = 0;
    int resourceUid = 0;
    // Work still to do (TimephasedData type 1) and work done (type 2), in time order.
    std::vector<TimephasedWork> remainingByTime, actualByTime;
    // The scheduler laid the work still to do out again (its task moved):
    // a save writes it in place of what the file held.
    bool remainingMoved = false;
    // Working minutes of the resource on the task, and what is left of them,
    // when the file gives them; units as a share of full time (1 = 100%).
    OptMinutes work, remainingWork;
    double units = 1.0;
};

// The project-level definition of a custom field: it exists once a file
// declares the field or the system writes it for the first time.
struct FieldDefinition {
    FieldId id = 0;
    std::string fieldName;  // "Text1"
    std::string alias;      // the user's custom name, "" when none
    std::string formula;    // "" when none
};

struct Project {
    std::string name;  // the file's saved name, "Project1.xml"
    std::string title;
    std::string filePath;  // where it was opened from, "" for a new schedule

    bool scheduleFromStart = true;
    OptDate startDate, finishDate;
    OptDate currentDate, statusDate;
    int calendarUid = -1;
    int minutesPerDay = 480;
    int minutesPerWeek = 2400;
    int daysPerMonth = 20;
    int defaultStartTime = 8 * 60;  // minutes from midnight
    int defaultFinishTime = 17 * 60;
    bool honorConstraints = true;
    int criticalSlackLimit = 0;  // days
    bool multipleCriticalPaths = false;

    std::vector<Calendar> calendars;
    // Row order. Index 0 holds the project summary task (UID 0, ID 0) when the
    // file has one; blank rows are tasks with isNull set.
    std::vector<Task> tasks;
    // In file order: grouped by successor, each successor's links in the order written.
    std::vector<Link> links;
    std::vector<Resource> resources;
    std::vector<Assignment> assignments;
    std::vector<FieldDefinition> fieldDefinitions;

    // Lookups, valid after reindex().
    Task* taskByUid(int uid);
    const Task* taskByUid(int uid) const;
    int indexOfUid(int uid) const;  // -1 when absent
    const Calendar* calendarByUid(int uid) const;
    const FieldDefinition* fieldDefinition(FieldId id) const;
    FieldDefinition& ensureFieldDefinition(FieldId id, const std::string& fieldName);

    // Rebuilds the UID index after tasks were added, removed or moved.
    void reindex();

    double hoursPerDay() const { return minutesPerDay / 60.0; }

private:
    // UID -> row: a slot per UID while the UIDs are compact (as files number
    // them), a hash map when they are scattered.
    std::vector<int> rowOfUid_;
    std::unordered_map<int, int> scatteredRows_;
};

}  // namespace nodrava::schedule
