// Writes the model into the kept Project XML document. Only values that differ
// from what the document holds (read the way the reader reads them) are
// touched, so an unchanged value keeps its original text.
//
// Every change to the document follows doc.markChanged(the element whose
// content changes): the save copies an unmarked element from the file as read,
// so a change made without the mark is never written.
//
// Where the save keeps the file's layout, a task's new children (custom values,
// links) are not put into the document: they go to the output at the place
// the task's one pass found (Document::added), and each write makes them anew
// from the model. A task whose every change is a value edit or such a child is
// saved as the file's bytes with those edits (Document::patched).

#include "schedule/FieldTable.h"
#include "schedule/MspdiDocument.h"
#include "schedule/MspdiText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace nodrava::schedule::mspdi {

namespace {

using E = TaskElement;
using RankFn = int (*)(std::string_view);

template <size_t N>
int rankIn(const std::string_view (&order)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (order[i] == name) return static_cast<int>(i);
    return -1;
}

// A parent's element children, each with the highest schema rank among it and
// those before it: the first child ranked after a new element is then found by
// halving, and every child's name is ranked once. A new element goes before
// that child, as the schema orders them; one ranked nowhere goes last.
//
// A new element may also be one only the output gets (Document::added): it
// holds a place among the children here, and placeNew() tells the save where.
class ChildSlots {
public:
    // A child: an element of the document, or one the save adds.
    struct Place {
        pugi::xml_node node;
        int added = -1;
    };

    void reset(pugi::xml_node parent) {
        parent_ = parent;
        slots_.clear();
        read_ = true;
        rank_ = nullptr;
    }
    // For parents that are ranked only when something new goes into them.
    void lazy(pugi::xml_node parent, RankFn rank) {
        parent_ = parent;
        slots_.clear();
        read_ = false;
        rank_ = rank;
    }
    // Children are added in document order.
    void add(pugi::xml_node child, int rank) {
        slots_.push_back({std::max(slots_.empty() ? -1 : slots_.back().upTo, rank), rank, child});
    }
    pugi::xml_node parent() const { return parent_; }

    pugi::xml_node insert(const char* name, int rank) {
        readOnce();
        const std::size_t at = placeFor(rank);
        // Before the next element of the document; those the save adds are not in it.
        std::size_t next = at;
        while (next < slots_.size() && slots_[next].added >= 0) ++next;
        const pugi::xml_node n =
            next < slots_.size() ? parent_.insert_child_before(name, slots_[next].node) : parent_.append_child(name);
        insertSlot(at, rank, {n});
        return n;
    }
    pugi::xml_node insert(const char* name, RankFn rank) { return insert(name, rank(name)); }
    // Right after a child of the parent (new values beside the task's own).
    pugi::xml_node insertAfter(pugi::xml_node child, const char* name, RankFn rankOf) {
        readOnce();
        const int rank = rankOf(name);
        const pugi::xml_node n = parent_.insert_child_after(name, child);
        auto at = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& slot) { return slot.node == child; });
        if (at == slots_.end()) return n;
        insertSlotAfter(static_cast<std::size_t>(at - slots_.begin()), rank, {n});
        return n;
    }
    // The same places for an element only the output gets.
    void insertNew(int rank, int added) {
        readOnce();
        insertSlot(placeFor(rank), rank, {{}, added});
    }
    void insertNewAfter(const Place& child, int rank, int added) {
        readOnce();
        const auto at = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& slot) {
            return child.added >= 0 ? slot.added == child.added : slot.added < 0 && slot.node == child.node;
        });
        if (at == slots_.end()) {
            insertSlot(slots_.size(), rank, {{}, added});
            return;
        }
        insertSlotAfter(static_cast<std::size_t>(at - slots_.begin()), rank, {{}, added});
    }

    // Tells each element the save adds to this parent (doc.added from `first`
    // on) the child it goes next to, and puts them in child order.
    void placeNew(Document& doc, std::size_t first) {
        if (doc.added.size() == first) return;
        std::vector<NewElement> ordered;
        ordered.reserve(doc.added.size() - first);
        pugi::xml_node previous;
        bool beforeNext = false;  // once one in a run goes before the next child, the rest of the run do
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const Slot& slot = slots_[i];
            if (slot.added < 0) {
                previous = slot.node;
                beforeNext = false;
                continue;
            }
            NewElement e = doc.added[static_cast<std::size_t>(slot.added)];
            if (slot.afterPrevious && previous && !beforeNext) {
                e.anchor = previous;
                e.after = true;
            } else {
                beforeNext = true;
                std::size_t next = i + 1;
                while (next < slots_.size() && slots_[next].added >= 0) ++next;
                e.anchor = next < slots_.size() ? slots_[next].node : pugi::xml_node();
                e.after = false;
            }
            ordered.push_back(e);
        }
        std::copy(ordered.begin(), ordered.end(), doc.added.begin() + static_cast<std::ptrdiff_t>(first));
    }

    void remove(pugi::xml_node child) {
        const auto at = std::find_if(slots_.begin(), slots_.end(),
                                     [&](const Slot& slot) { return slot.added < 0 && slot.node == child; });
        if (at != slots_.end()) {
            auto i = static_cast<size_t>(at - slots_.begin());
            slots_.erase(at);
            // The highest rank so far may have been the removed child's.
            for (; i < slots_.size(); ++i) slots_[i].upTo = std::max(i == 0 ? -1 : slots_[i - 1].upTo, slots_[i].rank);
        }
        parent_.remove_child(child);
    }

private:
    struct Slot {
        int upTo;  // the highest rank of this child and those before it
        int rank;
        pugi::xml_node node;
        int added = -1;              // one the save adds: its index in doc.added
        bool afterPrevious = false;  // it follows the child before it, rather than preceding the one after
    };
    void readOnce() {
        if (read_) return;
        read_ = true;
        for (pugi::xml_node c = parent_.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) add(c, rank_(c.name()));
    }
    std::size_t placeFor(int rank) const {
        if (rank < 0) return slots_.size();
        return static_cast<std::size_t>(std::upper_bound(slots_.begin(), slots_.end(), rank,
                                                         [](int r, const Slot& slot) { return r < slot.upTo; }) -
                                        slots_.begin());
    }
    // Before the slot at `at` (or last): everything before it ranks no higher.
    void insertSlot(std::size_t at, int rank, Place p) {
        const int upTo = at == slots_.size() ? std::max(slots_.empty() ? -1 : slots_.back().upTo, rank) : rank;
        // Just before one the save adds, it stays on that one's side.
        const bool afterPrevious = at < slots_.size() && slots_[at].added >= 0 && slots_[at].afterPrevious;
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), {upTo, rank, p.node, p.added, afterPrevious});
    }
    void insertSlotAfter(std::size_t at, int rank, Place p) {
        const int upTo = std::max(slots_[at].upTo, rank);
        const bool afterPrevious = slots_[at].added < 0 || slots_[at].afterPrevious;
        auto i = at + 1;
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(i), {upTo, rank, p.node, p.added, afterPrevious});
        for (++i; i < slots_.size() && slots_[i].upTo < upTo; ++i) slots_[i].upTo = upTo;
    }

    pugi::xml_node parent_;
    std::vector<Slot> slots_;
    bool read_ = true;
    RankFn rank_ = nullptr;
};

void setText(pugi::xml_node node, const std::string& text) { node.text().set(text.c_str(), text.size()); }

// An integer's text without an allocation.
class Digits {
public:
    explicit Digits(std::int64_t v) {
        size_ = static_cast<std::size_t>(std::to_chars(buf_, buf_ + sizeof buf_, v).ptr - buf_);
    }
    operator std::string_view() const { return {buf_, size_}; }

private:
    char buf_[24];
    std::size_t size_;
};

// "YYYY-MM-DDTHH:MM:00" with a month, a day of at most 28 and an hour as the
// writer writes them: such a text is what formatIsoDateTime() gives for the date it names.
bool inWrittenForm(std::string_view t) {
    static constexpr std::string_view kForm = "0000-00-00T00:00:00";
    if (t.size() != kForm.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (kForm[i] == '0' ? t[i] < '0' || t[i] > '9' : t[i] != kForm[i]) return false;
    auto two = [&](size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    const int month = two(5), day = two(8), hour = two(11), minute = two(14);
    return month >= 1 && month <= 12 && day >= 1 && day <= 28 && hour <= 23 && minute <= 59 && t[17] == '0' &&
           t[18] == '0';
}

// The value edits of one task while every change to it is one: then the save
// writes the task as the file's bytes with these edits and the elements added
// to it, without reading the task back from the document.
struct Patch {
    Document& doc;
    pugi::xml_node task;
    bool ok = false;
    std::size_t taskEnd = static_cast<std::size_t>(-1);  // where it ends in the file, when known
    pugi::xml_node run;                                  // the text of the value recorded last

    // A change to a child of `parent`: the value element `slot` gets new text
    // (nullptr: the element goes). True when recorded: set() then gives the value its text.
    bool value(pugi::xml_node parent, pugi::xml_node slot, const std::string_view* text) {
        if (!ok) return false;
        ok = false;
        if (parent != task || !slot || !text) return false;
        // Only a value the file wrote as one run of text, ended by the element's end tag.
        run = slot.first_child();
        if (!run || run.next_sibling() || run.type() != pugi::node_pcdata) return false;
        const char* const value = run.value();
        const auto at = reinterpret_cast<std::uintptr_t>(value),
                   buffer = reinterpret_cast<std::uintptr_t>(doc.buffer.data());
        if (doc.original.empty() || at < buffer || at - buffer >= doc.buffer.size()) return false;  // not from the file
        const std::string_view file = doc.original.bytes();
        const std::size_t from = at - buffer;
        const void* lt = std::memchr(file.data() + from, '<', file.size() - from);
        if (!lt) return false;
        const std::size_t to = static_cast<std::size_t>(static_cast<const char*>(lt) - file.data());
        const std::string_view name = slot.name();
        if (file.size() < to + name.size() + 3 || file[to + 1] != '/' || file.substr(to + 2, name.size()) != name ||
            file[to + 2 + name.size()] != '>')
            return false;
        doc.edits.push_back({from, to, nullptr, text->size()});
        ok = true;
        return true;
    }
    // The value's one run of text takes it, as the element's text() would.
    void set(std::string_view text) {
        run.set_value(text.data(), text.size());
        doc.edits.back().text = run.value();
    }
};

// Each helper compares the element's value, read as the reader reads it (an
// absent element counts as the reader's default), with the model's.
struct Writer {
    Document& doc;
    ChildSlots& slots;
    RankFn rank;
    Patch* patch = nullptr;  // the task being written

    void mark() {
        const pugi::xml_node parent = slots.parent();
        if (patch && parent == patch->task) doc.markChanged(parent, patch->taskEnd);
        else doc.markChanged(parent);
    }

    // Writes `text` into the element (creating it in schema order), or removes
    // the element when `text` is nullopt.
    void put(pugi::xml_node& slot, const char* name, const std::optional<std::string>& text) {
        if (!text) {
            mark();
            if (patch) patch->value(slots.parent(), slot, nullptr);
            if (slot) slots.remove(slot);
            slot = pugi::xml_node();
            return;
        }
        put(slot, name, std::string_view(*text));
    }
    void put(pugi::xml_node& slot, const char* name, const std::string& text) {
        put(slot, name, std::string_view(text));
    }
    void put(pugi::xml_node& slot, const char* name, std::string_view text) {
        mark();
        if (patch && patch->value(slots.parent(), slot, &text)) {
            patch->set(text);
            return;
        }
        if (!slot) slot = slots.insert(name, rank);
        slot.text().set(text.data(), text.size());
    }

    void text(pugi::xml_node& slot, const char* name, const std::string& value) {
        if (std::string_view(textOf(slot)) == value) return;
        if (!slot && value.empty()) return;
        put(slot, name, value);
    }
    void integer(pugi::xml_node& slot, const char* name, std::int64_t value, std::int64_t fallback) {
        const auto now = slot ? parseInt(slot.child_value()) : std::optional<std::int64_t>(fallback);
        if (now && *now == value) return;
        put(slot, name, std::string_view(Digits(value)));
    }
    void flag(pugi::xml_node& slot, const char* name, bool value, bool fallback) {
        const auto now = slot ? parseFlag(slot.child_value()) : std::optional<bool>(fallback);
        if (now && *now == value) return;
        put(slot, name, std::string_view(value ? "1" : "0"));
    }
    void date(pugi::xml_node& slot, const char* name, const OptDate& value) {
        const std::string_view now = slot ? trim(slot.child_value()) : std::string_view();
        if (!value) {
            if (!now.empty()) put(slot, name, std::nullopt);
            return;
        }
        // The text it would be written as first: most unchanged dates are, and
        // one written the same way but with other digits is another date.
        char text[kIsoDateTimeSize];
        const std::string_view want(text, formatIsoDateTime(*value, text));
        if (now == want) return;
        if (!now.empty() && !(inWrittenForm(now) && want.size() == now.size()) && parseIsoDateTime(now) == value)
            return;
        put(slot, name, want);
    }
    void duration(pugi::xml_node& slot, const char* name, const OptMinutes& value, OptMinutes fallback) {
        const OptMinutes now = slot ? OptMinutes(parseDurationMinutes(slot.child_value())) : fallback;
        if (now == value) return;
        put(slot, name, value ? std::optional<std::string>(formatDuration(*value)) : std::nullopt);
    }
    // Slack: tenths of a minute in the file, whole minutes in the model.
    void tenths(pugi::xml_node& slot, const char* name, const OptMinutes& value) {
        OptMinutes now;
        if (slot)
            if (const auto v = parseNumber(slot.child_value()); v && std::fabs(*v) <= 1e15)
                now = static_cast<std::int64_t>(*v / 10.0);
        if (now == value) return;
        put(slot, name, value ? std::optional<std::string>(std::to_string(*value * 10)) : std::nullopt);
    }
};

bool sameLink(const Link& a, const Link& b) {
    return a.predecessorUid == b.predecessorUid && a.successorUid == b.successorUid && a.linkLag == b.linkLag &&
           a.lagFormat == b.lagFormat && a.type == b.type && a.crossProject == b.crossProject;
}
constexpr std::size_t kHeldLinksLimit = std::size_t{1} << 30;  // what HeldRow::first counts

bool sameCustomValue(FieldId id, std::string_view a, std::string_view b) {
    if (a == b) return true;
    const FieldInfo* info = findField(id);
    if (!info) return false;
    switch (info->kind) {
        case FieldKind::Date: {
            const auto x = parseIsoDateTime(trim(a)), y = parseIsoDateTime(trim(b));
            return x && x == y;
        }
        case FieldKind::Number:
        case FieldKind::Cost: {
            const auto x = parseNumber(a), y = parseNumber(b);
            return x && x == y;
        }
        case FieldKind::Flag: {
            const auto x = parseFlag(a), y = parseFlag(b);
            return x && x == y;
        }
        case FieldKind::Duration: {
            const auto x = parseDurationMinutes(a), y = parseDurationMinutes(b);
            return x && x == y;
        }
        default: return false;
    }
}

constexpr std::string_view kBaselineOrder[] = {"TimephasedData", "Number",   "Interim",        "Start",
                                               "Finish",         "Duration", "DurationFormat", "EstimatedDuration",
                                               "Work",           "Cost",     "BCWS",           "BCWP"};
constexpr std::string_view kLinkOrder[] = {"PredecessorUID",   "Type",    "CrossProject",
                                           "CrossProjectName", "LinkLag", "LagFormat"};
constexpr std::string_view kValueOrder[] = {"UID", "FieldID", "Value", "ValueGUID", "DurationFormat"};
constexpr std::string_view kDefinitionOrder[] = {
    "FieldID",        "FieldName",          "CFType",          "Alias",      "PhoneticAlias",   "Ltuid",
    "Guid",           "ElemType",           "MaxMultiValues",  "UserDef",    "SecondaryPID",    "SecondaryGuid",
    "AutoRollDown",   "DefaultGuid",        "PhoneticsType",   "RollupType", "CalculationType", "Formula",
    "RestrictValues", "ValuelistSortOrder", "AppendNewValues", "Default",    "ValueList"};

class ProjectWriter {
public:
    ProjectWriter(Document& doc, const Project& project) : doc_(doc), project_(project) {}

    void run() {
        root_ = doc_.xml.document_element();
        // What the last save added is not in the document: this one adds its own.
        doc_.added.clear();
        doc_.newLeaves.clear();
        doc_.newText.clear();
        direct_ = !doc_.original.empty();
        doc_.edits.clear();
        doc_.patched.clear();
        // Room for a save that changes every task (untouched room costs no memory).
        doc_.edits.reserve(project_.tasks.size() * 8);
        doc_.patched.reserve(project_.tasks.size());
        doc_.added.reserve(project_.tasks.size() * 4);
        doc_.newLeaves.reserve(project_.tasks.size() * 12);
        doc_.newText.reserve(project_.tasks.size() * 64);
        // What earlier saves changed, in the order a save reads it: such a
        // task's document holds more than this write's edits.
        doc_.sortChanged();
        earlier_ = doc_.changed.size();
        writeProperties();
        indexLinks();
        indexDefinitions();
        const auto& tasks = project_.tasks;
        // The links held from the last read or write speak for the rows only
        // while the rows are the same tasks, blank or not (a link to a blank
        // row or to no task is the file's alone).
        const auto& rows = doc_.held.rows;
        heldValid_ = rows.size() == tasks.size();
        for (size_t i = 0; heldValid_ && i < tasks.size(); ++i)
            heldValid_ = rows[i].uid == tasks[i].uid && rows[i].isNull == tasks[i].isNull;
        nextHeld_.rows.reserve(tasks.size());
        nextHeld_.links.reserve(project_.links.size());
        // The values are held in place: each row's is read before the row is written over.
        if (!heldValid_) doc_.held.values.resize(tasks.size());
        // Each row's node looked up in one tight pass, whose misses in the map
        // overlap, rather than one at a time between the rows' writes.
        rowNodes_.resize(tasks.size());
        for (size_t i = 0; i < tasks.size(); ++i) {
            const auto it = doc_.taskNodes.find(tasks[i].uid);
            rowNodes_[i] = it == doc_.taskNodes.end() ? pugi::xml_node() : it->second;
        }
        pugi::xml_node next = taskNode(0), afterNext = taskNode(1);
        for (size_t i = 0; i < tasks.size(); ++i) {
            const pugi::xml_node node = next;
            next = afterNext;
            afterNext = taskNode(i + 2);
            // The file's text of the next task is read while this one is written,
            // and the node of the one after it: a save of a large file finds
            // none of them in the cache.
            __builtin_prefetch(afterNext.internal_object());
            if (direct_ && next) {
                const std::string_view file = doc_.original.bytes();
                const std::size_t from = doc_.startOf(next), to = std::min(from + 2048, file.size());
                for (std::size_t at = from; at < to; at += 64) __builtin_prefetch(file.data() + at);
            }
            if (next) prefetchTask(next, afterNext);
            if (!node)
                nextHeld_.rows.push_back(
                    {tasks[i].uid, static_cast<std::uint32_t>(nextHeld_.links.size()), 1, tasks[i].isNull});
            if (node) {
                writeTask(node, tasks[i], i);
                // Unchanged tasks mark nothing, but the look ahead above has read their text.
                if (direct_ && doc_.fromFile(node)) doc_.original.passed(doc_.startOf(node));
            }
            doc_.held.values[i] = HeldValues::of(tasks[i]);
        }
        writeDefinitions();
        writeMovedWork();
        // What the document now holds: the next write compares with it.
        if (nextHeld_.links.size() < kHeldLinksLimit) {
            doc_.held.rows = std::move(nextHeld_.rows);
            doc_.held.links = std::move(nextHeld_.links);
        } else {
            doc_.held = {};
        }
    }

private:
    Document& doc_;
    const Project& project_;
    pugi::xml_node root_;
    std::vector<std::uint32_t> linkOrder_;                           // link indices grouped by successor
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rowLinks_;  // by row: its links in linkOrder_
    std::vector<pugi::xml_node> rowNodes_;                           // by row: its element, if any
    std::unordered_map<FieldId, pugi::xml_node> definitions_;
    std::unordered_set<FieldId> customWritten_;

    // Reused for every task, so the pass allocates once.
    std::array<pugi::xml_node, static_cast<size_t>(E::Count)> slots_;
    ChildSlots rootSlots_, taskSlots_, innerSlots_;
    std::vector<pugi::xml_node> links_, values_, baselines_;
    bool heldValid_ = false;   // doc_.held's rows are the model's
    std::size_t keyHint_ = 0;  // where in doc_.childKeys the next task's keys likely are
    HeldLinks nextHeld_;
    bool direct_ = false;      // new task children go straight to the output (the save keeps the file's layout)
    std::size_t earlier_ = 0;  // doc_.changed before this write, by start
    Patch patch_{doc_, {}, false, static_cast<std::size_t>(-1), {}};

    void markTask(pugi::xml_node node) { doc_.markChanged(node, patch_.taskEnd); }

    // The nodes of a task lie together, as the parse made them, up to the next
    // task's; its values point into the document's text from its name on. The
    // writer reads all of them, so they are asked for a task ahead.
    void prefetchTask(pugi::xml_node task, pugi::xml_node after) const {
        constexpr std::uintptr_t kNodesAhead = 16384, kTextAhead = 2048;
        const auto from = reinterpret_cast<std::uintptr_t>(task.internal_object());
        const auto to = after ? reinterpret_cast<std::uintptr_t>(after.internal_object()) : from;
        if (to > from && to - from <= kNodesAhead)
            for (std::uintptr_t at = from; at < to; at += 64) __builtin_prefetch(reinterpret_cast<const void*>(at));
        const char* const name = task.name();
        const auto text = reinterpret_cast<std::uintptr_t>(name),
                   buffer = reinterpret_cast<std::uintptr_t>(doc_.buffer.data());
        if (text < buffer || text - buffer >= doc_.buffer.size()) return;
        const std::uintptr_t end = std::min(text + kTextAhead, buffer + doc_.buffer.size());
        for (std::uintptr_t at = text; at < end; at += 64) __builtin_prefetch(reinterpret_cast<const void*>(at));
    }

    struct Leaf {
        const char* name;
        std::string_view text;
    };
    // The two a task gets most of: looked up once.
    static int rankOfNew(const char* name) {
        static const int link = taskElementRank("PredecessorLink"), value = taskElementRank("ExtendedAttribute");
        return std::strcmp(name, "ExtendedAttribute") == 0 ? value
               : std::strcmp(name, "PredecessorLink") == 0 ? link
                                                           : taskElementRank(name);
    }
    // A new child of the task with value elements: only in the output where
    // the save lays it out from the file, else in the document. `after`: right
    // after that child, else where the schema puts it.
    ChildSlots::Place addToTask(pugi::xml_node task, const char* name, const ChildSlots::Place* after,
                                std::initializer_list<Leaf> leaves) {
        const int rank = rankOfNew(name);
        if (!direct_) {
            pugi::xml_node n =
                after ? taskSlots_.insertAfter(after->node, name, &taskElementRank) : taskSlots_.insert(name, rank);
            for (const Leaf& l : leaves) n.append_child(l.name).text().set(l.text.data(), l.text.size());
            return {n};
        }
        const int index = static_cast<int>(doc_.added.size());
        doc_.added.push_back({task,
                              {},
                              false,
                              name,
                              static_cast<std::uint32_t>(doc_.newLeaves.size()),
                              static_cast<std::uint32_t>(leaves.size())});
        for (const Leaf& l : leaves) {
            doc_.newLeaves.push_back(
                {l.name, static_cast<std::uint32_t>(doc_.newText.size()), static_cast<std::uint32_t>(l.text.size())});
            doc_.newText.append(l.text);
        }
        if (after) taskSlots_.insertNewAfter(*after, rank, index);
        else taskSlots_.insertNew(rank, index);
        return {{}, index};
    }
    std::vector<char> used_;
    std::vector<std::pair<int, std::uint32_t>> byPred_;
    std::vector<std::uint32_t> taken_;  // by the first of each predecessor's group in byPred_: how many are matched

    void writeProperties() {
        rootSlots_.lazy(root_, &projectElementRank);
        Writer w{doc_, rootSlots_, &projectElementRank};
        auto slot = [&](const char* name) { return root_.child(name); };
        auto n = slot("Name");
        w.text(n, "Name", project_.name);
        auto title = slot("Title");
        w.text(title, "Title", project_.title);
        auto sfs = slot("ScheduleFromStart");
        w.flag(sfs, "ScheduleFromStart", project_.scheduleFromStart, true);
        auto sd = slot("StartDate");
        w.date(sd, "StartDate", project_.startDate);
        auto fd = slot("FinishDate");
        w.date(fd, "FinishDate", project_.finishDate);
        auto csl = slot("CriticalSlackLimit");
        w.integer(csl, "CriticalSlackLimit", project_.criticalSlackLimit, 0);
        auto cal = slot("CalendarUID");
        w.integer(cal, "CalendarUID", project_.calendarUid, -1);
        auto dst = slot("DefaultStartTime");
        if (parseTimeOfDay(textOf(dst)).value_or(8 * 60) != project_.defaultStartTime)
            w.put(dst, "DefaultStartTime", formatTimeOfDay(project_.defaultStartTime));
        auto dft = slot("DefaultFinishTime");
        if (parseTimeOfDay(textOf(dft)).value_or(17 * 60) != project_.defaultFinishTime)
            w.put(dft, "DefaultFinishTime", formatTimeOfDay(project_.defaultFinishTime));
        auto mpd = slot("MinutesPerDay");
        w.integer(mpd, "MinutesPerDay", project_.minutesPerDay, 480);
        auto mpw = slot("MinutesPerWeek");
        w.integer(mpw, "MinutesPerWeek", project_.minutesPerWeek, 2400);
        auto dpm = slot("DaysPerMonth");
        w.integer(dpm, "DaysPerMonth", project_.daysPerMonth, 20);
        auto hc = slot("HonorConstraints");
        w.flag(hc, "HonorConstraints", project_.honorConstraints, true);
        auto mcp = slot("MultipleCriticalPaths");
        w.flag(mcp, "MultipleCriticalPaths", project_.multipleCriticalPaths, false);
        auto st = slot("StatusDate");
        w.date(st, "StatusDate", project_.statusDate);
        auto cd = slot("CurrentDate");
        w.date(cd, "CurrentDate", project_.currentDate);
    }

    void indexLinks() {
        const auto& links = project_.links;
        linkOrder_.resize(links.size());
        for (std::uint32_t i = 0; i < links.size(); ++i) linkOrder_[i] = i;
        std::stable_sort(linkOrder_.begin(), linkOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return links[a].successorUid < links[b].successorUid;
        });
        // The rows by UID, walked beside the links' groups: every row whose
        // UID has links gets their range.
        const auto& tasks = project_.tasks;
        std::vector<std::pair<int, std::uint32_t>> rowsByUid(tasks.size());
        for (std::uint32_t r = 0; r < tasks.size(); ++r) rowsByUid[r] = {tasks[r].uid, r};
        std::sort(rowsByUid.begin(), rowsByUid.end());
        rowLinks_.assign(tasks.size(), {0, 0});
        std::size_t r = 0;
        for (std::uint32_t i = 0; i < linkOrder_.size();) {
            const int succ = links[linkOrder_[i]].successorUid;
            std::uint32_t j = i;
            while (j < linkOrder_.size() && links[linkOrder_[j]].successorUid == succ) ++j;
            while (r < rowsByUid.size() && rowsByUid[r].first < succ) ++r;
            for (std::size_t k = r; k < rowsByUid.size() && rowsByUid[k].first == succ; ++k)
                rowLinks_[rowsByUid[k].second] = {i, j};
            i = j;
        }
    }

    void indexDefinitions() {
        for (pugi::xml_node d : root_.child("ExtendedAttributes").children("ExtendedAttribute"))
            if (const auto id = parseInt(d.child_value("FieldID"))) definitions_.emplace(static_cast<FieldId>(*id), d);
    }

    pugi::xml_node taskNode(size_t row) const { return row < rowNodes_.size() ? rowNodes_[row] : pugi::xml_node(); }

    // Where the element before `next` ends in the file: just before the blanks
    // ahead of `next`. Only for tasks: no sibling of a task is ever removed.
    std::size_t endBefore(pugi::xml_node next) const {
        if (!next || !doc_.fromFile(next)) return static_cast<std::size_t>(-1);
        const std::string_view file = doc_.original.bytes();
        std::size_t at = doc_.startOf(next);
        while (at > 0 && (file[at - 1] == ' ' || file[at - 1] == '\t' || file[at - 1] == '\n' || file[at - 1] == '\r'))
            --at;
        return at;
    }

    bool changedEarlier(std::size_t start) const {
        const auto end = doc_.changed.begin() + static_cast<std::ptrdiff_t>(earlier_);
        const auto at = std::lower_bound(doc_.changed.begin(), end, start,
                                         [](const ChangedElement& c, std::size_t s) { return c.start < s; });
        return at != end && at->start == start;
    }

    void writeTask(pugi::xml_node node, const Task& t, std::size_t row) {
        const std::size_t firstAdded = doc_.added.size(), firstEdit = doc_.edits.size();
        const std::size_t start = direct_ ? doc_.startOf(node) : 0;
        patch_.task = node;
        patch_.ok = direct_ && !changedEarlier(start);
        patch_.taskEnd = direct_ ? endBefore(node.next_sibling()) : static_cast<std::size_t>(-1);
        slots_.fill(pugi::xml_node());
        links_.clear();
        values_.clear();
        baselines_.clear();
        taskSlots_.reset(node);
        // One pass: each child's name is looked up once, for what the model
        // holds in it and for where new elements will go.
        bool twice = false;  // an element the task has twice: the model holds the last, the writer compares the first
        const char* const taskName = node.name();
        auto [key, lastKey] = doc_.childKeys.of(doc_.buffer.data(), taskName, keyHint_);
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            const char* const childName = c.name();
            TaskChildName k;
            if (key != lastKey && childName == taskName + key->nameAt) {
                k = {key->index, key->rank};  // the element the read classified
                ++key;
            } else {
                if (c.type() != pugi::node_element) continue;
                k = classifyTaskChild(childName);
                // Keys of children removed since are passed: those of the children after still hold.
                const auto at = reinterpret_cast<std::uintptr_t>(childName);
                if (doc_.fromFile(c))
                    while (key != lastKey && reinterpret_cast<std::uintptr_t>(taskName + key->nameAt) < at) ++key;
            }
            taskSlots_.add(c, k.rank);
            const int e = k.index;
            if (e < 0) continue;
            switch (static_cast<E>(e)) {
                case E::PredecessorLink: links_.push_back(c); break;
                case E::ExtendedAttribute: values_.push_back(c); break;
                case E::Baseline: baselines_.push_back(c); break;
                default:
                    if (!slots_[static_cast<size_t>(e)]) slots_[static_cast<size_t>(e)] = c;
                    else twice = true;
            }
        }
        auto s = [&](E e) -> pugi::xml_node& { return slots_[static_cast<size_t>(e)]; };
        auto name = [](E e) { return taskElementName(e); };
        Writer w{doc_, taskSlots_, &taskElementRank, &patch_};

        // A value the model still holds as it was last read or written is what the document holds.
        const HeldValues* held = heldValid_ && !twice ? &doc_.held.values[row] : nullptr;
        auto changed = [held](auto HeldValues::*was, const auto& now) { return !held || !(held->*was == now); };
        if (changed(&HeldValues::id, t.id)) w.integer(s(E::ID), name(E::ID), t.id, 0);
        w.text(s(E::Name), name(E::Name), t.name);
        if (changed(&HeldValues::active, t.active)) w.flag(s(E::Active), name(E::Active), t.active, true);
        if (changed(&HeldValues::manual, t.manual)) w.flag(s(E::Manual), name(E::Manual), t.manual, false);
        if (changed(&HeldValues::outlineLevel, t.outlineLevel))
            w.integer(s(E::OutlineLevel), name(E::OutlineLevel), t.outlineLevel, 1);
        if (changed(&HeldValues::start, t.start)) w.date(s(E::Start), name(E::Start), t.start);
        if (changed(&HeldValues::finish, t.finish)) w.date(s(E::Finish), name(E::Finish), t.finish);
        if (changed(&HeldValues::duration, t.duration)) w.duration(s(E::Duration), name(E::Duration), t.duration, 0);
        if (changed(&HeldValues::manualStart, t.manualStart))
            w.date(s(E::ManualStart), name(E::ManualStart), t.manualStart);
        if (changed(&HeldValues::manualFinish, t.manualFinish))
            w.date(s(E::ManualFinish), name(E::ManualFinish), t.manualFinish);
        if (changed(&HeldValues::durationFormat, t.durationFormat))
            w.integer(s(E::DurationFormat), name(E::DurationFormat), t.durationFormat, DurationFormat::Days);
        if (changed(&HeldValues::stop, t.stop)) w.date(s(E::Stop), name(E::Stop), t.stop);
        if (changed(&HeldValues::resume, t.resume)) w.date(s(E::Resume), name(E::Resume), t.resume);
        if (changed(&HeldValues::milestone, t.milestone))
            w.flag(s(E::Milestone), name(E::Milestone), t.milestone, false);
        if (changed(&HeldValues::summary, t.summary)) w.flag(s(E::Summary), name(E::Summary), t.summary, false);
        if (changed(&HeldValues::critical, t.critical)) w.flag(s(E::Critical), name(E::Critical), t.critical, false);
        if (changed(&HeldValues::earlyStart, t.earlyStart)) w.date(s(E::EarlyStart), name(E::EarlyStart), t.earlyStart);
        if (changed(&HeldValues::earlyFinish, t.earlyFinish))
            w.date(s(E::EarlyFinish), name(E::EarlyFinish), t.earlyFinish);
        if (changed(&HeldValues::lateStart, t.lateStart)) w.date(s(E::LateStart), name(E::LateStart), t.lateStart);
        if (changed(&HeldValues::lateFinish, t.lateFinish)) w.date(s(E::LateFinish), name(E::LateFinish), t.lateFinish);
        if (changed(&HeldValues::freeSlack, t.freeSlack)) w.tenths(s(E::FreeSlack), name(E::FreeSlack), t.freeSlack);
        if (changed(&HeldValues::totalSlack, t.totalSlack))
            w.tenths(s(E::TotalSlack), name(E::TotalSlack), t.totalSlack);
        if (changed(&HeldValues::percentComplete, t.percentComplete))
            w.integer(s(E::PercentComplete), name(E::PercentComplete), t.percentComplete, 0);
        if (changed(&HeldValues::actualStart, t.actualStart))
            w.date(s(E::ActualStart), name(E::ActualStart), t.actualStart);
        if (changed(&HeldValues::actualFinish, t.actualFinish))
            w.date(s(E::ActualFinish), name(E::ActualFinish), t.actualFinish);
        if (changed(&HeldValues::remainingDuration, t.remainingDuration))
            w.duration(s(E::RemainingDuration), name(E::RemainingDuration), t.remainingDuration, std::nullopt);
        if (changed(&HeldValues::constraintType, t.constraintType))
            w.integer(s(E::ConstraintType), name(E::ConstraintType), static_cast<int>(t.constraintType), 0);
        if (changed(&HeldValues::calendarUid, t.calendarUid))
            w.integer(s(E::CalendarUID), name(E::CalendarUID), t.calendarUid, -1);
        if (changed(&HeldValues::constraintDate, t.constraintDate))
            w.date(s(E::ConstraintDate), name(E::ConstraintDate), t.constraintDate);
        if (changed(&HeldValues::deadline, t.deadline)) w.date(s(E::Deadline), name(E::Deadline), t.deadline);
        if (changed(&HeldValues::ignoreResourceCalendar, t.ignoreResourceCalendar))
            w.flag(s(E::IgnoreResourceCalendar), name(E::IgnoreResourceCalendar), t.ignoreResourceCalendar, false);

        writeLinks(node, t, row);
        writeCustom(node, t);
        writeBaselines(node, t);
        taskSlots_.placeNew(doc_, firstAdded);
        if (patch_.ok && (doc_.edits.size() > firstEdit || doc_.added.size() > firstAdded)) {
            const auto edits = doc_.edits.begin() + static_cast<std::ptrdiff_t>(firstEdit);
            std::sort(edits, doc_.edits.end(), [](const TextEdit& a, const TextEdit& b) { return a.from < b.from; });
            doc_.patched.push_back({start, static_cast<std::uint32_t>(firstEdit),
                                    static_cast<std::uint32_t>(doc_.edits.size() - firstEdit)});
        } else {
            doc_.edits.resize(firstEdit);
        }
        patch_.task = pugi::xml_node();
        patch_.ok = false;
        patch_.taskEnd = static_cast<std::size_t>(-1);
    }

    // Whether the row's model links, linkOrder_[begin, end), are those the document holds.
    bool linksHeld(std::size_t row, std::uint32_t begin, std::uint32_t end) const {
        if (!heldValid_) return false;
        const auto& rows = doc_.held.rows;
        if (rows[row].compare) return false;
        const std::size_t from = rows[row].first,
                          to = row + 1 < rows.size() ? rows[row + 1].first : doc_.held.links.size();
        if (to - from != end - begin) return false;
        for (std::size_t i = 0; i < to - from; ++i)
            if (!sameLink(doc_.held.links[from + i], project_.links[linkOrder_[begin + i]])) return false;
        return true;
    }

    void writeLinks(pugi::xml_node node, const Task& t, std::size_t row) {
        const auto [begin, end] = rowLinks_[row];
        // Links only in the output are made again by every write: such a task is compared each time.
        bool added = false;
        const auto heldFirst = static_cast<std::uint32_t>(nextHeld_.links.size());
        if (!linksHeld(row, begin, end)) added = walkLinks(node, t, begin, end);
        nextHeld_.rows.push_back({t.uid, heldFirst, added, t.isNull});
        for (std::uint32_t i = begin; i < end; ++i) nextHeld_.links.push_back(project_.links[linkOrder_[i]]);
    }

    // Compares the task's link elements with its model links; true when some were added.
    bool walkLinks(pugi::xml_node node, const Task& t, std::uint32_t begin, std::uint32_t end) {
        bool added = false;
        used_.assign(end - begin, 0);
        // The task's model links by predecessor, in model order, each group
        // with a cursor: every element of the file finds its match at once,
        // however many links the task has.
        byPred_.clear();
        for (std::uint32_t i = begin; i < end; ++i)
            byPred_.emplace_back(project_.links[linkOrder_[i]].predecessorUid, i);
        std::sort(byPred_.begin(), byPred_.end());
        taken_.assign(byPred_.size(), 0);
        for (pugi::xml_node l : links_) {
            // One pass over the link's children for every value it holds.
            pugi::xml_node predNode, crossNode, type, lag, format;
            for (pugi::xml_node c = l.first_child(); c; c = c.next_sibling()) {
                const std::string_view n = c.name();
                pugi::xml_node* into = n == "PredecessorUID" ? &predNode
                                       : n == "CrossProject" ? &crossNode
                                       : n == "Type"         ? &type
                                       : n == "LinkLag"      ? &lag
                                       : n == "LagFormat"    ? &format
                                                             : nullptr;
                if (into && !*into && c.type() == pugi::node_element) *into = c;
            }
            const auto pred = parseInt(textOf(predNode));
            const bool cross = parseFlag(textOf(crossNode)).value_or(false);
            // Links the network never held stay exactly as the file has them.
            if (!pred || !linkInNetwork(project_, t.uid, static_cast<int>(*pred), cross)) continue;
            const Link* match = nullptr;
            const int predUid = static_cast<int>(*pred);
            const auto group = static_cast<size_t>(
                std::lower_bound(byPred_.begin(), byPred_.end(), std::make_pair(predUid, std::uint32_t{0})) -
                byPred_.begin());
            const size_t next = group < byPred_.size() ? group + taken_[group] : group;
            if (next < byPred_.size() && byPred_[next].first == predUid) {
                ++taken_[group];
                const std::uint32_t i = byPred_[next].second;
                used_[i - begin] = 1;
                match = &project_.links[linkOrder_[i]];
            }
            if (!match) {
                markTask(node);
                patch_.ok = false;
                taskSlots_.remove(l);
                continue;
            }
            const RankFn rank = [](std::string_view n) { return rankIn(kLinkOrder, n); };
            innerSlots_.lazy(l, rank);
            Writer w{doc_, innerSlots_, rank, &patch_};
            w.integer(type, "Type", static_cast<int>(match->type), 1);
            const auto lagNow = lag ? parseNumber(lag.child_value()) : std::optional<double>(0);
            if (!lagNow || std::fabs(*lagNow) > 1e15 || static_cast<std::int64_t>(*lagNow) != match->linkLag)
                w.put(lag, "LinkLag", std::to_string(match->linkLag));
            w.integer(format, "LagFormat", match->lagFormat, DurationFormat::Days);
        }
        // New links go where the schema puts them, at the slot the task's one pass found.
        for (std::uint32_t i = begin; i < end; ++i) {
            if (used_[i - begin]) continue;
            const Link& m = project_.links[linkOrder_[i]];
            added = true;
            markTask(node);
            Digits pred(m.predecessorUid), type(static_cast<int>(m.type)), lag(m.linkLag), format(m.lagFormat);
            addToTask(node, "PredecessorLink", nullptr,
                      {{"PredecessorUID", pred},
                       {"Type", type},
                       {"CrossProject", "0"},
                       {"LinkLag", lag},
                       {"LagFormat", format}});
        }
        return added;
    }

    void writeCustom(pugi::xml_node node, const Task& t) {
        used_.assign(t.custom.size(), 0);
        // New values go beside the ones the task holds, wherever the version
        // that saved the file put them, so that they stay one run.
        ChildSlots::Place lastKept;
        for (pugi::xml_node v : values_) {
            const auto id = parseInt(v.child_value("FieldID"));
            if (!id) {
                lastKept = {v};
                continue;
            }
            pugi::xml_node value = v.child("Value");
            size_t match = t.custom.size();
            for (size_t i = 0; i < t.custom.size(); ++i)
                if (!used_[i] && t.custom[i].first == *id) {
                    match = i;
                    break;
                }
            if (match == t.custom.size()) {
                // An empty value is no value: the reader never took it in.
                if (*textOf(value)) {
                    markTask(node);
                    patch_.ok = false;
                    taskSlots_.remove(v);
                } else {
                    lastKept = {v};
                }
                continue;
            }
            used_[match] = 1;
            lastKept = {v};
            const std::string& want = t.custom[match].second;
            if (sameCustomValue(static_cast<FieldId>(*id), textOf(value), want)) continue;
            const RankFn rank = [](std::string_view n) { return rankIn(kValueOrder, n); };
            innerSlots_.lazy(v, rank);
            Writer{doc_, innerSlots_, rank, &patch_}.put(value, "Value", want);
        }
        for (size_t i = 0; i < t.custom.size(); ++i) {
            if (used_[i]) continue;
            const auto& [id, text] = t.custom[i];
            markTask(node);
            const bool any = lastKept.node || lastKept.added >= 0;
            const Digits field(id), days(DurationFormat::Days);
            const FieldInfo* info = findField(id);
            if (info && info->kind == FieldKind::Duration)
                lastKept = addToTask(node, "ExtendedAttribute", any ? &lastKept : nullptr,
                                     {{"FieldID", field}, {"Value", text}, {"DurationFormat", days}});
            else
                lastKept = addToTask(node, "ExtendedAttribute", any ? &lastKept : nullptr,
                                     {{"FieldID", field}, {"Value", text}});
            customWritten_.insert(id);
        }
    }

    // Assignments whose planned work the scheduler laid out again (a split
    // task that moved): their work still to do replaces the file's, and their
    // dates follow the task's.
    void writeMovedWork() {
        size_t i = 0;
        for (pugi::xml_node a : root_.child("Assignments").children("Assignment")) {
            if (i >= project_.assignments.size()) break;
            const Assignment& m = project_.assignments[i++];
            if (!m.remainingMoved) continue;
            doc_.markChanged(a);
            pugi::xml_node before;
            for (pugi::xml_node d = a.child("TimephasedData"); d;) {
                const pugi::xml_node next = d.next_sibling("TimephasedData");
                if (trim(d.child_value("Type")) == "1") {
                    if (!before) before = d.previous_sibling();
                    a.remove_child(d);
                }
                d = next;
            }
            const std::string uid = a.child_value("UID");
            for (const TimephasedWork& w : m.remainingByTime) {
                pugi::xml_node d =
                    before ? a.insert_child_after("TimephasedData", before) : a.append_child("TimephasedData");
                before = d;
                setText(d.append_child("Type"), "1");
                setText(d.append_child("UID"), uid);
                setText(d.append_child("Start"), formatIsoDateTime(w.start));
                setText(d.append_child("Finish"), formatIsoDateTime(w.finish));
                setText(d.append_child("Unit"), "2");
                if (w.minutes) setText(d.append_child("Value"), formatDuration(*w.minutes));
            }
            if (const Task* t = project_.taskByUid(m.taskUid)) {
                if (auto n = a.child("Start"); n && t->start) setText(n, formatIsoDateTime(*t->start));
                if (auto n = a.child("Finish"); n && t->finish) setText(n, formatIsoDateTime(*t->finish));
            }
        }
    }

    void writeBaselines(pugi::xml_node node, const Task& t) {
        for (int n = 0; n < Task::kBaselineCount; ++n) {
            const Baseline& want = t.baseline(n);
            pugi::xml_node b;
            for (pugi::xml_node c : baselines_)
                if (parseInt(c.child_value("Number")).value_or(0) == n) {
                    b = c;
                    break;
                }
            if (!b) {
                if (!want.start && !want.finish) continue;
                markTask(node);
                patch_.ok = false;
                b = taskSlots_.insert("Baseline", &taskElementRank);
                setText(b.append_child("Number"), std::to_string(n));
            }
            const RankFn rank = [](std::string_view x) { return rankIn(kBaselineOrder, x); };
            innerSlots_.lazy(b, rank);
            Writer w{doc_, innerSlots_, rank, &patch_};
            pugi::xml_node start = b.child("Start"), finish = b.child("Finish");
            w.date(start, "Start", want.start);
            w.date(finish, "Finish", want.finish);
        }
    }

    pugi::xml_node definitionsNode() {
        pugi::xml_node defs = root_.child("ExtendedAttributes");
        if (!defs) {
            doc_.markChanged(root_);
            defs = rootSlots_.insert("ExtendedAttributes", &projectElementRank);
        }
        return defs;
    }

    void writeDefinitions() {
        const RankFn rank = [](std::string_view n) { return rankIn(kDefinitionOrder, n); };
        // Renamed fields: the model's custom names go into the existing definitions.
        for (const FieldDefinition& d : project_.fieldDefinitions) {
            const auto it = definitions_.find(d.id);
            if (it == definitions_.end()) {
                if (!d.alias.empty()) customWritten_.insert(d.id);
                continue;
            }
            pugi::xml_node alias = it->second.child("Alias");
            if (std::string_view(textOf(alias)) != d.alias) {
                innerSlots_.lazy(it->second, rank);
                Writer{doc_, innerSlots_, rank}.put(
                    alias, "Alias", d.alias.empty() ? std::nullopt : std::optional<std::string>(d.alias));
            }
        }
        std::vector<FieldId> missing;
        for (FieldId id : customWritten_)
            if (!definitions_.count(id)) missing.push_back(id);
        std::sort(missing.begin(), missing.end());
        for (FieldId id : missing) {
            const FieldDefinition* model = project_.fieldDefinition(id);
            const FieldInfo* info = findField(id);
            std::string fieldName = model && !model->fieldName.empty() ? model->fieldName : info ? info->name : "";
            pugi::xml_node defs = definitionsNode();
            doc_.markChanged(defs);
            pugi::xml_node d = defs.append_child("ExtendedAttribute");
            setText(d.append_child("FieldID"), std::to_string(id));
            setText(d.append_child("FieldName"), fieldName);
            if (model && !model->alias.empty()) setText(d.append_child("Alias"), model->alias);
            definitions_.emplace(id, d);
        }
    }
};

}  // namespace

void writeProject(Document& doc, const Project& project) { ProjectWriter(doc, project).run(); }

}  // namespace nodrava::schedule::mspdi

namespace nodrava::schedule::mspdi {

void holdLinks(Document& doc, const Project& project) {
    HeldLinks& held = doc.held;
    held = {};
    held.values.reserve(project.tasks.size());
    for (const Task& t : project.tasks) held.values.push_back(HeldValues::of(t));
    const auto& links = project.links;
    if (links.size() >= kHeldLinksLimit) return;
    held.rows.reserve(project.tasks.size());
    // The reader keeps each task's links together, tasks in row order; links
    // in another order leave every row to be compared at the first write.
    std::size_t j = 0;
    for (const Task& t : project.tasks) {
        const auto first = static_cast<std::uint32_t>(j);
        while (j < links.size() && links[j].successorUid == t.uid) ++j;
        held.rows.push_back({t.uid, first, 0, t.isNull});
    }
    if (j != links.size()) {
        for (HeldRow& r : held.rows) r = {r.uid, 0, 1, r.isNull};
        return;
    }
    held.links = links;
}

}  // namespace nodrava::schedule::mspdi
