#include "schedule/MspdiText.h"

#include "schedule/MspdiDocument.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace nodrava::schedule::mspdi {

std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

namespace {

// Digits with perhaps a minus and nothing else, at most `maxSize` characters:
// read without trimming or a general conversion.
std::optional<std::int64_t> plainWhole(std::string_view text, std::size_t maxSize) {
    if (text.empty() || text.size() > maxSize) return std::nullopt;
    const bool negative = text.front() == '-';
    std::int64_t v = 0;
    std::size_t i = negative ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return negative ? -v : v;
}

}  // namespace

std::optional<std::int64_t> parseInt(std::string_view text) {
    // The usual form, read for several elements of every task.
    if (const auto v = plainWhole(text, 18)) return v;
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<double> parseNumber(std::string_view text) {
    // Lags and slack are whole numbers as a rule: exact as a double up to 15 digits ("-0" is -0.0 either way).
    if (const auto v = plainWhole(text, 15))
        return text.front() == '-' ? -static_cast<double>(-*v) : static_cast<double>(*v);
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> parseFlag(std::string_view text) {
    if (text.size() == 1 && (text[0] == '0' || text[0] == '1')) return text[0] == '1';
    text = trim(text);
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

std::optional<std::int64_t> parseDurationMinutes(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() != 'P') return std::nullopt;
    text.remove_prefix(1);
    double seconds = 0;
    bool inTime = false, any = false;
    while (!text.empty()) {
        if (text.front() == 'T') {
            if (inTime) return std::nullopt;
            inTime = true;
            text.remove_prefix(1);
            continue;
        }
        double v = 0;
        const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || p == text.data() + text.size() || v < 0) return std::nullopt;
        const char unit = *p;
        text.remove_prefix(static_cast<size_t>(p - text.data()) + 1);
        any = true;
        if (!inTime) {
            if (unit == 'Y') seconds += v * 365 * 86400;
            else if (unit == 'M') seconds += v * 30 * 86400;
            else if (unit == 'W') seconds += v * 7 * 86400;
            else if (unit == 'D') seconds += v * 86400;
            else return std::nullopt;
        } else {
            if (unit == 'H') seconds += v * 3600;
            else if (unit == 'M') seconds += v * 60;
            else if (unit == 'S') seconds += v;
            else return std::nullopt;
        }
    }
    if (!any || !std::isfinite(seconds) || seconds > 9.0e15) return std::nullopt;
    const auto minutes = static_cast<std::int64_t>(std::llround(seconds / 60.0));
    return negative ? -minutes : minutes;
}

std::string formatDuration(std::int64_t minutes) {
    const bool negative = minutes < 0;
    const std::uint64_t m =
        negative ? static_cast<std::uint64_t>(-(minutes + 1)) + 1 : static_cast<std::uint64_t>(minutes);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%sPT%lluH%lluM0S", negative ? "-" : "", static_cast<unsigned long long>(m / 60),
                  static_cast<unsigned long long>(m % 60));
    return buf;
}

std::optional<int> parseTimeOfDay(std::string_view text) {
    text = trim(text);
    auto two = [&](size_t pos) -> int {
        if (pos + 2 > text.size() || text[pos] < '0' || text[pos] > '9' || text[pos + 1] < '0' || text[pos + 1] > '9')
            return -1;
        return (text[pos] - '0') * 10 + (text[pos + 1] - '0');
    };
    const int h = two(0), m = text.size() >= 5 && text[2] == ':' ? two(3) : -1;
    if (h < 0 || m < 0 || h > 24 || m > 59 || (h == 24 && m != 0)) return std::nullopt;
    if (text.size() != 5 && !(text.size() == 8 && text[5] == ':' && two(6) >= 0 && two(6) <= 59)) return std::nullopt;
    return h * 60 + m;
}

std::string formatTimeOfDay(int minutes) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:00", (minutes / 60) % 24, minutes % 60);
    return buf;
}

namespace {

constexpr std::string_view kTaskOrder[] = {
    "UID",
    "GUID",
    "ID",
    "Name",
    "Active",
    "Manual",
    "Type",
    "IsNull",
    "CreateDate",
    "Contact",
    "WBS",
    "WBSLevel",
    "OutlineNumber",
    "OutlineLevel",
    "Priority",
    "StartText",
    "FinishText",
    "DurationText",
    "Start",
    "Finish",
    "Duration",
    "ManualStart",
    "ManualFinish",
    "ManualDuration",
    "DurationFormat",
    "FreeformDurationFormat",
    "Work",
    "Stop",
    "Resume",
    "ResumeValid",
    "EffortDriven",
    "Recurring",
    "OverAllocated",
    "Estimated",
    "Milestone",
    "Summary",
    "DisplayAsSummary",
    "Critical",
    "IsSubproject",
    "IsSubprojectReadOnly",
    "SubprojectName",
    "ExternalTask",
    "ExternalTaskProject",
    "EarlyStart",
    "EarlyFinish",
    "LateStart",
    "LateFinish",
    "StartVariance",
    "FinishVariance",
    "WorkVariance",
    "FreeSlack",
    "TotalSlack",
    "StartSlack",
    "FinishSlack",
    "FixedCost",
    "FixedCostAccrual",
    "PercentComplete",
    "PercentWorkComplete",
    "Cost",
    "OvertimeCost",
    "OvertimeWork",
    "ActualStart",
    "ActualFinish",
    "ActualDuration",
    "ActualCost",
    "ActualOvertimeCost",
    "ActualWork",
    "ActualOvertimeWork",
    "RegularWork",
    "RemainingDuration",
    "RemainingCost",
    "RemainingWork",
    "RemainingOvertimeCost",
    "RemainingOvertimeWork",
    "ACWP",
    "CV",
    "ConstraintType",
    "CalendarUID",
    "ConstraintDate",
    "Deadline",
    "LevelAssignments",
    "LevelingCanSplit",
    "LevelingDelay",
    "LevelingDelayFormat",
    "PreLeveledStart",
    "PreLeveledFinish",
    "Hyperlink",
    "HyperlinkAddress",
    "HyperlinkSubAddress",
    "IgnoreResourceCalendar",
    "Notes",
    "HideBar",
    "Rollup",
    "BCWS",
    "BCWP",
    "PhysicalPercentComplete",
    "EarnedValueMethod",
    "PredecessorLink",
    "ActualWorkProtected",
    "ActualOvertimeWorkProtected",
    "ExtendedAttribute",
    "Baseline",
    "OutlineCode",
    "IsPublished",
    "StatusManager",
    "CommitmentStart",
    "CommitmentFinish",
    "CommitmentType",
    "BoardStatusColumnOrderingID",
    "SprintColumnOrderingID",
    "NextAvailableBoardStatusColumnOrderingID",
    "NextAvailableSprintOrderingID",
    "SprintUID",
    "BoardColumnUID",
    "TimephasedData",
};

constexpr std::string_view kProjectOrder[] = {
    "SaveVersion",
    "BuildNumber",
    "Name",
    "GUID",
    "Title",
    "Subject",
    "Category",
    "Company",
    "Manager",
    "Author",
    "CreationDate",
    "Revision",
    "LastSaved",
    "ScheduleFromStart",
    "StartDate",
    "FinishDate",
    "FYStartDate",
    "CriticalSlackLimit",
    "CurrencyDigits",
    "CurrencySymbol",
    "CurrencyCode",
    "CurrencySymbolPosition",
    "CalendarUID",
    "DefaultStartTime",
    "DefaultFinishTime",
    "MinutesPerDay",
    "MinutesPerWeek",
    "DaysPerMonth",
    "DefaultTaskType",
    "DefaultFixedCostAccrual",
    "DefaultStandardRate",
    "DefaultOvertimeRate",
    "DurationFormat",
    "WorkFormat",
    "EditableActualCosts",
    "HonorConstraints",
    "EarnedValueMethod",
    "InsertedProjectsLikeSummary",
    "MultipleCriticalPaths",
    "NewTasksEffortDriven",
    "NewTasksEstimated",
    "SplitsInProgressTasks",
    "SpreadActualCost",
    "SpreadPercentComplete",
    "TaskUpdatesResource",
    "FiscalYearStart",
    "WeekStartDay",
    "MoveCompletedEndsBack",
    "MoveRemainingStartsBack",
    "MoveRemainingStartsForward",
    "MoveCompletedEndsForward",
    "BaselineForEarnedValue",
    "AutoAddNewResourcesAndTasks",
    "StatusDate",
    "CurrentDate",
    "MicrosoftProjectServerURL",
    "Autolink",
    "NewTaskStartDate",
    "NewTasksAreManual",
    "DefaultTaskEVMethod",
    "ProjectExternallyEdited",
    "ExtendedCreationDate",
    "ActualsInSync",
    "RemoveFileProperties",
    "AdminProject",
    "UpdateManuallyScheduledTasksWhenEditingLinks",
    "KeepTaskOnNearestWorkingTimeWhenMadeAutoScheduled",
    "SprintLength",
    "AgileMode",
    "Views",
    "Filters",
    "Groups",
    "Tables",
    "Maps",
    "Reports",
    "Drawings",
    "DataLinks",
    "VBAProjects",
    "OutlineCodes",
    "WBSMasks",
    "ExtendedAttributes",
    "Calendars",
    "Tasks",
    "Resources",
    "Assignments",
    "BoardColumns",
    "Sprints",
};

// Names to positions, built once: a save ranks every child of every changed task.
template <size_t N>
std::unordered_map<std::string_view, int> positions(const std::string_view (&order)[N]) {
    std::unordered_map<std::string_view, int> m;
    m.reserve(N * 2);
    for (size_t i = 0; i < N; ++i) m.emplace(order[i], static_cast<int>(i));
    return m;
}

int lookUp(const std::unordered_map<std::string_view, int>& m, std::string_view name) {
    const auto it = m.find(name);
    return it == m.end() ? -1 : it->second;
}

const std::unordered_map<std::string_view, int>& taskRanks() {
    static const auto m = positions(kTaskOrder);
    return m;
}

}  // namespace

int taskElementRank(std::string_view name) { return lookUp(taskRanks(), name); }
int projectElementRank(std::string_view name) {
    static const auto m = positions(kProjectOrder);
    return lookUp(m, name);
}

namespace {
constexpr std::array<const char*, static_cast<size_t>(TaskElement::Count)> kTaskElementNames = {
    "UID",
    "ID",
    "Name",
    "IsNull",
    "OutlineLevel",
    "Summary",
    "Milestone",
    "Manual",
    "Active",
    "Critical",
    "Duration",
    "DurationFormat",
    "RemainingDuration",
    "PercentComplete",
    "Start",
    "Finish",
    "EarlyStart",
    "EarlyFinish",
    "LateStart",
    "LateFinish",
    "ActualStart",
    "ActualFinish",
    "Stop",
    "Resume",
    "ManualStart",
    "ManualFinish",
    "TotalSlack",
    "FreeSlack",
    "ConstraintType",
    "ConstraintDate",
    "Deadline",
    "CalendarUID",
    "IgnoreResourceCalendar",
    "PredecessorLink",
    "ExtendedAttribute",
    "Baseline",
};
}  // namespace

namespace {

// Both answers of classifyTaskChild, in an open-addressed table keyed by a hash
// of the name's length and three of its characters: every child of every task
// is looked up on load and on save, so the look-up must cost a few compares.
class TaskChildTable {
public:
    TaskChildTable() {
        for (const auto& [name, rank] : taskRanks()) slot(name) = Entry{name, TaskChildName{-1, rank}};
        for (size_t i = 0; i < kTaskElementNames.size(); ++i) {
            Entry& e = slot(kTaskElementNames[i]);
            if (e.name.empty()) e = Entry{kTaskElementNames[i], TaskChildName{-1, -1}};
            e.value.index = static_cast<int>(i);
        }
    }
    TaskChildName find(std::string_view name) const {
        if (name.empty()) return {-1, -1};
        for (size_t h = hash(name);; h = (h + 1) & kMask) {
            const Entry& e = entries_[h];
            if (e.name.empty()) return {-1, -1};
            if (e.name == name) return e.value;
        }
    }

private:
    static constexpr size_t kSize = 512, kMask = kSize - 1;  // well over twice the names
    struct Entry {
        std::string_view name;
        TaskChildName value{-1, -1};
    };
    static size_t hash(std::string_view n) {
        const auto c = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(n[i])); };
        return (n.size() * 131 + c(0) * 31 + c(n.size() / 2) * 7 + c(n.size() - 1)) & kMask;
    }
    Entry& slot(std::string_view name) {
        size_t h = hash(name);
        while (!entries_[h].name.empty() && entries_[h].name != name) h = (h + 1) & kMask;
        return entries_[h];
    }
    std::array<Entry, kSize> entries_{};
};

}  // namespace

TaskChildName classifyTaskChild(std::string_view name) {
    static const TaskChildTable table;
    return table.find(name);
}

int taskElementIndex(const char* name) { return classifyTaskChild(name).index; }

const char* taskElementName(TaskElement element) { return kTaskElementNames[static_cast<size_t>(element)]; }

}  // namespace nodrava::schedule::mspdi
