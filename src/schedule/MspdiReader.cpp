// Reads a Project XML document into the model.

#include "schedule/FieldTable.h"
#include "schedule/MspdiDocument.h"
#include "schedule/MspdiText.h"
#include "schedule/ShownText.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace nodrava::schedule::mspdi {

namespace {

using E = TaskElement;

constexpr int kMaxOutlineLevel = 1000000;

[[noreturn]] void fail(pugi::xml_node node, std::string what) { throw ReadError{node, std::move(what)}; }

std::string elementLabel(pugi::xml_node node) {
    std::string label = node.name();
    if (std::strcmp(node.parent().name(), "Task") == 0) {
        const char* uid = node.parent().child_value("UID");
        label = std::string("Task UID ") + (*uid ? uid : "?") + " " + label;
    }
    return label;
}

std::int64_t intOf(pugi::xml_node node) {
    const auto v = parseInt(node.child_value());
    if (!v) fail(node, elementLabel(node) + ": '" + shownValue(node.child_value()) + "' is not a whole number");
    return *v;
}

int int32Of(pugi::xml_node node) {
    const auto v = intOf(node);
    if (v < INT32_MIN || v > INT32_MAX)
        fail(node, elementLabel(node) + ": " + shownValue(node.child_value()) + " is out of range");
    return static_cast<int>(v);
}

bool flagOf(pugi::xml_node node) {
    const auto v = parseFlag(node.child_value());
    if (!v) fail(node, elementLabel(node) + ": '" + shownValue(node.child_value()) + "' is not 0 or 1");
    return *v;
}

OptDate dateOf(pugi::xml_node node) {
    const std::string_view text = trim(node.child_value());
    if (text.empty()) return std::nullopt;
    const auto v = parseIsoDateTime(text);
    if (!v) fail(node, elementLabel(node) + ": '" + shownValue(text) + "' is not a date");
    return v;
}

std::int64_t durationOf(pugi::xml_node node) {
    const auto v = parseDurationMinutes(node.child_value());
    if (!v) fail(node, elementLabel(node) + ": '" + shownValue(node.child_value()) + "' is not a duration");
    return *v;
}

int timeOf(pugi::xml_node node) {
    const auto v = parseTimeOfDay(node.child_value());
    if (!v) fail(node, elementLabel(node) + ": '" + shownValue(node.child_value()) + "' is not a time of day");
    return *v;
}

// Slack is stored in tenths of a minute; the model keeps whole minutes.
std::int64_t slackOf(pugi::xml_node node) {
    const auto v = parseNumber(node.child_value());
    if (!v || std::fabs(*v) > 1e15)
        fail(node, elementLabel(node) + ": '" + shownValue(node.child_value()) + "' is not a number");
    return static_cast<std::int64_t>(*v / 10.0);
}

// What the reader notes about links beside the model's records, by their place
// in the project's list: those without a predecessor, and the names of other
// projects (only their warnings name them; the file keeps the links).
struct LinkNotes {
    std::vector<std::size_t> withoutPredecessor;
    std::vector<std::pair<std::size_t, std::string_view>> crossProjectNames;
};

void checkCustomValue(pugi::xml_node node, FieldId id, std::string_view value) {
    const FieldInfo* info = findField(id);
    if (!info || value.empty()) return;
    bool ok = true;
    switch (info->kind) {
        case FieldKind::Date: ok = parseIsoDateTime(trim(value)).has_value(); break;
        case FieldKind::Number:
        case FieldKind::Cost: ok = parseNumber(value).has_value(); break;
        case FieldKind::Flag: ok = parseFlag(value).has_value(); break;
        case FieldKind::Duration: ok = parseDurationMinutes(value).has_value(); break;
        default: break;
    }
    if (!ok)
        fail(node, elementLabel(node.parent()) + " " + info->name + ": '" + shownValue(value) + "' is not a valid " +
                       (info->kind == FieldKind::Date ? "date" : "value"));
}

// Notes what each task's element children are, by where their names lie in
// the document's text (TaskChildKeys), so that a save need not classify them again.
struct KeyRecorder {
    const char* buffer;
    std::size_t size;  // 0 when the names are not in `buffer` (nothing is noted)
    TaskChildKeys& known;

    bool inBuffer(const char* name) const {
        const auto at = reinterpret_cast<std::uintptr_t>(name), from = reinterpret_cast<std::uintptr_t>(buffer);
        return at >= from && at - from < size;
    }
    void task(const char* name) {
        if (inBuffer(name))
            known.tasks.push_back(
                {static_cast<std::uint32_t>(name - buffer), static_cast<std::uint32_t>(known.keys.size())});
    }
    void child(const char* taskName, const char* name, TaskChildName k) {
        if (!inBuffer(taskName) || !inBuffer(name) || name <= taskName || name - taskName > 0xFFFF ||
            k.index > INT8_MAX || k.rank > INT8_MAX)
            return;  // such a child is classified by its name at every save
        known.keys.push_back({static_cast<std::uint16_t>(name - taskName), static_cast<std::int8_t>(k.index),
                              static_cast<std::int8_t>(k.rank)});
    }
};

// Appends the task's links to `links`, without their successor, and notes on them to `notes`.
void readTask(pugi::xml_node node, Task& t, std::vector<Link>& links, LinkNotes& notes, KeyRecorder& keys) {
    bool hasUid = false;
    const char* taskName = node.name();
    keys.task(taskName);
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const char* childName = c.name();
        const TaskChildName k = classifyTaskChild(childName);
        keys.child(taskName, childName, k);
        const int element = k.index;
        if (element < 0) continue;
        switch (static_cast<E>(element)) {
            case E::UID:
                t.uid = int32Of(c);
                hasUid = true;
                break;
            case E::ID: t.id = int32Of(c); break;
            case E::Name: t.name = c.child_value(); break;
            case E::IsNull: t.isNull = flagOf(c); break;
            case E::OutlineLevel:
                t.outlineLevel = int32Of(c);
                // Far beyond any real outline; keeps level arithmetic away from overflow.
                if (t.outlineLevel < 0 || t.outlineLevel > kMaxOutlineLevel)
                    fail(c, elementLabel(c) + ": " + shownValue(c.child_value()) + " is out of range (0 to " +
                                std::to_string(kMaxOutlineLevel) + ")");
                break;
            case E::Summary: t.summary = flagOf(c); break;
            case E::Milestone: t.milestone = flagOf(c); break;
            case E::Manual: t.manual = flagOf(c); break;
            case E::Active: t.active = flagOf(c); break;
            case E::Critical: t.critical = flagOf(c); break;
            case E::Duration: t.duration = durationOf(c); break;
            case E::DurationFormat: t.durationFormat = int32Of(c); break;
            case E::RemainingDuration: t.remainingDuration = durationOf(c); break;
            case E::PercentComplete: t.percentComplete = int32Of(c); break;
            case E::Start: t.start = dateOf(c); break;
            case E::Finish: t.finish = dateOf(c); break;
            case E::EarlyStart: t.earlyStart = dateOf(c); break;
            case E::EarlyFinish: t.earlyFinish = dateOf(c); break;
            case E::LateStart: t.lateStart = dateOf(c); break;
            case E::LateFinish: t.lateFinish = dateOf(c); break;
            case E::ActualStart: t.actualStart = dateOf(c); break;
            case E::ActualFinish: t.actualFinish = dateOf(c); break;
            case E::Stop: t.stop = dateOf(c); break;
            case E::Resume: t.resume = dateOf(c); break;
            case E::ManualStart: t.manualStart = dateOf(c); break;
            case E::ManualFinish: t.manualFinish = dateOf(c); break;
            case E::TotalSlack: t.totalSlack = slackOf(c); break;
            case E::FreeSlack: t.freeSlack = slackOf(c); break;
            case E::ConstraintType: {
                const int v = int32Of(c);
                if (v < 0 || v > 7) fail(c, elementLabel(c) + ": " + std::to_string(v) + " is not a constraint type");
                t.constraintType = static_cast<ConstraintType>(v);
                break;
            }
            case E::ConstraintDate: t.constraintDate = dateOf(c); break;
            case E::Deadline: t.deadline = dateOf(c); break;
            case E::CalendarUID: t.calendarUid = int32Of(c); break;
            case E::IgnoreResourceCalendar: t.ignoreResourceCalendar = flagOf(c); break;
            case E::PredecessorLink: {
                Link link;
                bool hasPredecessor = false;
                std::string_view crossProjectName;
                for (pugi::xml_node l = c.first_child(); l; l = l.next_sibling()) {
                    const std::string_view n = l.name();
                    if (n == "PredecessorUID") {
                        link.predecessorUid = int32Of(l);
                        hasPredecessor = true;
                    } else if (n == "Type") {
                        const int v = int32Of(l);
                        if (!validLinkType(v))
                            fail(l, "PredecessorLink Type: " + std::to_string(v) + " is not a link type");
                        link.type = static_cast<LinkType>(v);
                    } else if (n == "LinkLag") {
                        const auto v = parseNumber(l.child_value());
                        if (!v || std::fabs(*v) > 1e15)
                            fail(l, "PredecessorLink LinkLag: '" + std::string(l.child_value()) + "' is not a number");
                        link.linkLag = static_cast<std::int64_t>(*v);
                    } else if (n == "LagFormat") {
                        link.lagFormat = int32Of(l);
                    } else if (n == "CrossProject") {
                        link.crossProject = flagOf(l);
                    } else if (n == "CrossProjectName") {
                        crossProjectName = l.child_value();
                    }
                }
                if (!hasPredecessor) notes.withoutPredecessor.push_back(links.size());
                if (!crossProjectName.empty()) notes.crossProjectNames.emplace_back(links.size(), crossProjectName);
                links.push_back(link);
                break;
            }
            case E::ExtendedAttribute: {
                const pugi::xml_node idNode = c.child("FieldID");
                if (!idNode) break;
                const FieldId id = int32Of(idNode);
                const char* value = c.child_value("Value");
                checkCustomValue(c, id, value);
                if (*value) t.custom.emplace_back(id, value);
                break;
            }
            case E::Count: break;
            case E::Baseline: {
                const pugi::xml_node num = c.child("Number");
                const int n = num ? int32Of(num) : 0;
                if (n < 0 || n > 10) break;  // other numbers are not dates the host shows
                const auto s = c.child("Start"), f = c.child("Finish");
                if (!s && !f) break;
                Baseline& b = t.editBaseline(n);
                if (s) b.start = dateOf(s);
                if (f) b.finish = dateOf(f);
                break;
            }
        }
    }
    if (!hasUid) fail(node, "Task without a UID");
}

// Reads tasks[begin, end) into the project's rows, their links into `links`
// and notes on them (by place in `links`) into `notes`. Stops at the first
// error and answers the task it came from, with the error; `end` when none.
std::size_t readTaskRange(const std::vector<pugi::xml_node>& elements, std::size_t begin, std::size_t end,
                          std::vector<Task>& tasks, std::vector<Link>& links, LinkNotes& notes, KeyRecorder& keys,
                          std::exception_ptr& error) {
    for (std::size_t i = begin; i < end; ++i) {
        const std::size_t firstLink = links.size();
        try {
            readTask(elements[i], tasks[i], links, notes, keys);
        } catch (...) {
            error = std::current_exception();
            return i;
        }
        for (std::size_t k = firstLink; k < links.size(); ++k) links[k].successorUid = tasks[i].uid;
    }
    return end;
}

// Below this many tasks a file is read on one thread: starting threads costs
// more than they save.
constexpr std::size_t kTasksForThreads = 4096;
constexpr unsigned kMaxReadThreads = 8;
constexpr unsigned kRangesPerThread = 4;  // so a thread that finishes early takes over work

unsigned readThreadsFor(std::size_t taskCount, unsigned asked) {
    if (asked > 0) return asked;
    if (taskCount < kTasksForThreads) return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxReadThreads);
}

// How far a read of the tasks got: the tasks before `failedAt` are read; the
// one there failed with `error` (none when every task was read).
struct TasksRead {
    std::size_t failedAt;
    std::exception_ptr error;
};

// Fills p.tasks (one row per element, in order) and p.links as a read on one
// thread does: links grouped by successor in file order, notes by place in
// p.links. The document is only read meanwhile, so ranges of tasks are read
// on several threads and their links joined in task order. On an error
// answers the earliest task that fails, the one a read on one thread stops at.
TasksRead readTasks(const std::vector<pugi::xml_node>& elements, Project& p, LinkNotes& notes, Document& doc,
                    unsigned threads) {
    const std::size_t n = elements.size();
    // The keys of tasks in a text past what 32 bits count are not noted.
    const std::size_t keyedSize = doc.buffer.size() <= UINT32_MAX ? doc.buffer.size() : 0;
    TaskChildKeys& known = doc.childKeys;
    known = {};
    p.tasks.resize(n);
    // Room for more links than schedules have, so the list is not moved as it
    // grows: pages of the room that stay unused are never touched.
    p.links.reserve(n * 4);
    threads = readThreadsFor(n, threads);
    if (threads <= 1) {
        std::exception_ptr error;
        KeyRecorder keys{doc.buffer.data(), keyedSize, known};
        known.tasks.reserve(n);
        const std::size_t failedAt = readTaskRange(elements, 0, n, p.tasks, p.links, notes, keys, error);
        return {failedAt, error};
    }

    struct Range {
        std::size_t begin = 0, end = 0;
        std::vector<Link> links;
        LinkNotes notes;
        TaskChildKeys known;
        std::size_t failedAt = 0;
        std::exception_ptr error;
    };
    const std::size_t rangeCount = std::min<std::size_t>(n, std::size_t{threads} * kRangesPerThread);
    std::vector<Range> ranges(rangeCount);
    for (std::size_t r = 0; r < rangeCount; ++r) {
        ranges[r].begin = n * r / rangeCount;
        ranges[r].end = n * (r + 1) / rangeCount;
        // Made here, with room for more links than ranges hold, so the lists
        // come from this thread's heap and are not moved as they grow: once
        // joined and freed their memory serves what this thread does next,
        // rather than lying idle in a helper's heap.
        ranges[r].links.reserve((ranges[r].end - ranges[r].begin) * 4);
        ranges[r].known.tasks.reserve(ranges[r].end - ranges[r].begin);
        ranges[r].known.keys.reserve((ranges[r].end - ranges[r].begin) * 32);
    }
    std::atomic<std::size_t> nextRange{0};
    // Ranges after one that failed are not needed: only the earliest error is thrown.
    std::atomic<std::size_t> earliestFailed{rangeCount};
    const auto work = [&] {
        for (std::size_t r; (r = nextRange.fetch_add(1)) < rangeCount;) {
            if (r > earliestFailed.load()) continue;
            Range& range = ranges[r];
            KeyRecorder keys{doc.buffer.data(), keyedSize, range.known};
            range.failedAt =
                readTaskRange(elements, range.begin, range.end, p.tasks, range.links, range.notes, keys, range.error);
            if (range.error) {
                std::size_t seen = earliestFailed.load();
                while (r < seen && !earliestFailed.compare_exchange_weak(seen, r)) {
                }
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (unsigned i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running share the work
        }
    }
    work();
    for (std::thread& t : helpers) t.join();

    std::size_t taskCount = 0, keyCount = 0;
    for (const Range& range : ranges) {
        taskCount += range.known.tasks.size();
        keyCount += range.known.keys.size();
    }
    known.tasks.reserve(taskCount);
    known.keys.reserve(keyCount);
    for (Range& range : ranges) {
        const auto keysBefore = static_cast<std::uint32_t>(known.keys.size());
        for (const TaskKeys& k : range.known.tasks) known.tasks.push_back({k.nameAt, k.firstKey + keysBefore});
        known.keys.insert(known.keys.end(), range.known.keys.begin(), range.known.keys.end());
        range.known = {};
        const std::size_t offset = p.links.size();
        for (const std::size_t i : range.notes.withoutPredecessor) notes.withoutPredecessor.push_back(offset + i);
        for (const auto& [i, name] : range.notes.crossProjectNames)
            notes.crossProjectNames.emplace_back(offset + i, name);
        p.links.insert(p.links.end(), range.links.begin(), range.links.end());
        if (range.error) return {range.failedAt, range.error};
    }
    return {n, nullptr};
}

std::string taskLabel(const Task& t) {
    std::string s = "Task " + std::to_string(t.id);
    if (!t.name.empty()) s += " '" + t.name + "'";
    return s + " (UID " + std::to_string(t.uid) + ")";
}

void readProperties(pugi::xml_node root, Project& p) {
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        const std::string_view n = c.name();
        if (n == "Name") p.name = c.child_value();
        else if (n == "Title") p.title = c.child_value();
        else if (n == "ScheduleFromStart") p.scheduleFromStart = flagOf(c);
        else if (n == "StartDate") p.startDate = dateOf(c);
        else if (n == "FinishDate") p.finishDate = dateOf(c);
        else if (n == "CurrentDate") p.currentDate = dateOf(c);
        else if (n == "StatusDate") p.statusDate = dateOf(c);
        else if (n == "CalendarUID") p.calendarUid = int32Of(c);
        else if (n == "MinutesPerDay") p.minutesPerDay = int32Of(c);
        else if (n == "MinutesPerWeek") p.minutesPerWeek = int32Of(c);
        else if (n == "DaysPerMonth") p.daysPerMonth = int32Of(c);
        else if (n == "DefaultStartTime") p.defaultStartTime = timeOf(c);
        else if (n == "DefaultFinishTime") p.defaultFinishTime = timeOf(c);
        else if (n == "HonorConstraints") p.honorConstraints = flagOf(c);
        else if (n == "CriticalSlackLimit") p.criticalSlackLimit = int32Of(c);
        else if (n == "MultipleCriticalPaths") p.multipleCriticalPaths = flagOf(c);
    }
    if (p.minutesPerDay <= 0) fail(root.child("MinutesPerDay"), "MinutesPerDay must be positive");
}

}  // namespace

std::pair<const ChildKey*, const ChildKey*> TaskChildKeys::of(const char* buffer, const char* name,
                                                              std::size_t& hint) const {
    // Equal only for the name at that place in `buffer`: the task that was read there.
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(name) - reinterpret_cast<std::uintptr_t>(buffer);
    std::size_t i = hint;
    if (i >= tasks.size() || tasks[i].nameAt != at) {
        const auto found = std::lower_bound(tasks.begin(), tasks.end(), at,
                                            [](const TaskKeys& k, std::uintptr_t a) { return k.nameAt < a; });
        if (found == tasks.end() || found->nameAt != at) return {nullptr, nullptr};
        i = static_cast<std::size_t>(found - tasks.begin());
    }
    hint = i + 1;
    const std::size_t end = i + 1 < tasks.size() ? tasks[i + 1].firstKey : keys.size();
    return {keys.data() + tasks[i].firstKey, keys.data() + end};
}

bool linkInNetwork(const Project& project, int successorUid, int predecessorUid, bool crossProject) {
    if (crossProject || successorUid == predecessorUid) return false;
    const Task* pred = project.taskByUid(predecessorUid);
    return pred && !pred->isNull;
}

void readProject(Document& doc, Project& p, unsigned threads) {
    const pugi::xml_node root = doc.xml.document_element();
    readProperties(root, p);

    for (pugi::xml_node d : root.child("ExtendedAttributes").children("ExtendedAttribute")) {
        FieldDefinition def;
        const pugi::xml_node idNode = d.child("FieldID");
        if (!idNode) continue;
        def.id = int32Of(idNode);
        def.fieldName = d.child_value("FieldName");
        def.alias = d.child_value("Alias");
        def.formula = d.child_value("Formula");
        p.fieldDefinitions.push_back(std::move(def));
    }

    readCalendars(root.child("Calendars"), p);

    const pugi::xml_node tasks = root.child("Tasks");
    std::vector<pugi::xml_node> taskElements;
    for (pugi::xml_node node = tasks.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element && std::strcmp(node.name(), "Task") == 0) taskElements.push_back(node);
    LinkNotes notes;
    const TasksRead read = readTasks(taskElements, p, notes, doc, threads);
    // A UID met twice among the tasks before a failing one is the error a read
    // in file order meets first.
    doc.taskNodes.reserve(taskElements.size());
    for (std::size_t i = 0; i < read.failedAt; ++i)
        if (!doc.taskNodes.emplace(p.tasks[i].uid, taskElements[i]).second)
            fail(taskElements[i], "Task UID " + std::to_string(p.tasks[i].uid) + " appears twice");
    if (read.error) std::rethrow_exception(read.error);
    p.reindex();

    std::size_t kept = 0, nextWithout = 0, nextName = 0;
    const Task* succ = nullptr;
    for (std::size_t i = 0; i < p.links.size(); ++i) {
        Link& l = p.links[i];
        if (!succ || succ->uid != l.successorUid) succ = p.taskByUid(l.successorUid);  // a task's links are together
        const auto& without = notes.withoutPredecessor;
        const bool hasPredecessor = nextWithout >= without.size() || without[nextWithout] != i;
        const auto& names = notes.crossProjectNames;
        while (nextName < names.size() && names[nextName].first < i) ++nextName;
        const std::string_view crossProjectName =
            nextName < names.size() && names[nextName].first == i ? names[nextName].second : std::string_view();
        if (!hasPredecessor) {
            ++nextWithout;
            doc.warnings.push_back(taskLabel(*succ) + ": a link without a predecessor UID is left out of the schedule");
        } else if (l.crossProject) {
            doc.warnings.push_back(taskLabel(*succ) + ": the link from UID " + std::to_string(l.predecessorUid) +
                                   " in another project" +
                                   (crossProjectName.empty() ? "" : " (" + std::string(crossProjectName) + ")") +
                                   " is kept in the file but not scheduled");
        } else if (l.predecessorUid == succ->uid) {
            doc.warnings.push_back(taskLabel(*succ) +
                                   ": the task is linked to itself; the link is left out of the schedule");
        } else if (!linkInNetwork(p, succ->uid, l.predecessorUid, false)) {
            doc.warnings.push_back(taskLabel(*succ) + ": the link from UID " + std::to_string(l.predecessorUid) +
                                   " names no task in this file; the link is left out of the schedule");
        } else {
            if (kept != i) p.links[kept] = l;
            ++kept;
        }
    }
    p.links.resize(kept);

    for (pugi::xml_node r : root.child("Resources").children("Resource")) {
        Resource res;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            const std::string_view n = c.name();
            if (n == "UID") res.uid = int32Of(c);
            else if (n == "Name") res.name = c.child_value();
            else if (n == "CalendarUID") res.calendarUid = int32Of(c);
            else if (n == "Type") res.isWork = int32Of(c) == 1;
        }
        p.resources.push_back(std::move(res));
    }
    for (pugi::xml_node a : root.child("Assignments").children("Assignment")) {
        Assignment as;
        if (const auto c = a.child("TaskUID")) as.taskUid = int32Of(c);
        if (const auto c = a.child("ResourceUID")) as.resourceUid = int32Of(c);
        if (const auto c = a.child("Work"); c && *c.child_value()) as.work = durationOf(c);
        if (const auto c = a.child("RemainingWork"); c && *c.child_value()) as.remainingWork = durationOf(c);
        if (const auto c = a.child("Units"); c && *c.child_value()) {
            const std::string_view text = c.child_value();
            double u = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), u);
            if (ec != std::errc() || end != text.data() + text.size() || !(u >= 0) || u > 1e6)
                fail(c, elementLabel(c) + ": '" + shownValue(text) + "' is not a number of units");
            as.units = u;
        }
        // Work by time; the planning tool has been seen writing a malformed
        // time into an entry, so one bad entry costs only this assignment's
        // splits, not the file.
        bool unreadable = false;
        for (pugi::xml_node d : a.children("TimephasedData")) {
            const pugi::xml_node typeNode = d.child("Type");
            const int type = typeNode ? int32Of(typeNode) : 0;
            if (type != 1 && type != 2) continue;
            const auto from = parseIsoDateTime(trim(d.child_value("Start")));
            const auto to = parseIsoDateTime(trim(d.child_value("Finish")));
            const auto v = parseDurationMinutes(d.child_value("Value"));
            const bool valued = *d.child_value("Value") != '\0';
            if (!from || !to || (valued && !v)) {
                unreadable = unreadable || valued;
                continue;
            }
            // Contoured work comes in entries of seconds; only a value of zero marks a split.
            const std::string_view text = d.child_value("Value");
            const bool zero = valued && text.find_first_of("123456789") == std::string_view::npos;
            (type == 1 ? as.remainingByTime : as.actualByTime)
                .push_back({*from, *to, OptMinutes(valued ? v : std::nullopt), zero});
        }
        if (unreadable) {
            doc.warnings.push_back("The assignment of task UID " + std::to_string(as.taskUid) +
                                   ": its work by time holds an entry that cannot be read; the task is scheduled "
                                   "without its splits");
            as.remainingByTime.clear();
            as.actualByTime.clear();
        }
        p.assignments.push_back(std::move(as));
    }
}

}  // namespace nodrava::schedule::mspdi
