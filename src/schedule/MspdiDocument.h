#pragma once
// What the Project XML reader and writer share: the kept document, the task
// elements by UID, and the rule for which links take part in the network.

#include "files/MappedFile.h"
#include "schedule/Model.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nodrava::schedule::mspdi {

// Thrown by the reader; the caller turns it into a FileError with the line.
struct ReadError {
    pugi::xml_node node;
    std::string what;
};

// An element of the file whose content the writer changed, by its place in
// `original`: what lies outside every such element is saved as the file had it.
struct ChangedElement {
    std::size_t start;  // its '<'
    std::size_t end;    // just past its end tag, as read
};

// An element the writer adds at a save, written straight into the output
// rather than into the document: each save makes its own from the model, so
// the document keeps only what the file had and what the writer set in it.
struct NewElement {
    pugi::xml_node parent;  // an element of the file, marked changed
    pugi::xml_node anchor;  // the child it goes next to; none: after the last
    bool after;             // right after `anchor`, else right before it
    const char* name;
    std::uint32_t firstLeaf, leafCount;  // its value elements, in `newLeaves`
};
struct NewLeaf {
    const char* name;
    std::uint32_t offset, length;  // its text in `newText`
};

// A value the writer changed in an element it saves as edited bytes: the
// file's text in [from, to) gives way to the value element's new text, as the
// document holds it (the writer changes each value once a write).
struct TextEdit {
    std::size_t from, to;
    const char* text;
    std::size_t length;
};
// A changed element whose every change is a value edit or an added element:
// the save writes the file's bytes with those, not the element from the document.
struct PatchedElement {
    std::size_t start;                   // its '<'
    std::uint32_t firstEdit, editCount;  // in `edits`, by `from`
};

// The links the document holds, as the model had them when the file was read
// or last written: a task whose model links are the same needs no look at its
// link elements. Rows by position; when the model's rows are not these (a row
// inserted, deleted, moved or blanked), every task is compared with the document.
struct HeldRow {
    int uid;
    std::uint32_t first : 30;   // its links in `HeldLinks::links`, up to the next row's first
    std::uint32_t compare : 1;  // its links must be compared with the document (some are only in the output)
    std::uint32_t isNull : 1;
};
// A task's values the writer compares with the document, as last read or written.
struct HeldValues {
    int id, outlineLevel, durationFormat, percentComplete, calendarUid;
    ConstraintType constraintType;
    bool summary, milestone, manual, active, critical, ignoreResourceCalendar;
    std::int64_t duration;
    OptMinutes remainingDuration, totalSlack, freeSlack;
    OptDate start, finish, earlyStart, earlyFinish, lateStart, lateFinish, actualStart, actualFinish, stop, resume,
        manualStart, manualFinish, constraintDate, deadline;
    static HeldValues of(const Task& t) {
        return {t.id,
                t.outlineLevel,
                t.durationFormat,
                t.percentComplete,
                t.calendarUid,
                t.constraintType,
                t.summary,
                t.milestone,
                t.manual,
                t.active,
                t.critical,
                t.ignoreResourceCalendar,
                t.duration,
                t.remainingDuration,
                t.totalSlack,
                t.freeSlack,
                t.start,
                t.finish,
                t.earlyStart,
                t.earlyFinish,
                t.lateStart,
                t.lateFinish,
                t.actualStart,
                t.actualFinish,
                t.stop,
                t.resume,
                t.manualStart,
                t.manualFinish,
                t.constraintDate,
                t.deadline};
    }
};
struct HeldLinks {
    std::vector<HeldRow> rows;
    std::vector<Link> links;
    std::vector<HeldValues> values;  // by row, beside `rows`
};

// What each task's element children are, as the read classified them: a save
// takes them from here instead of looking up every child's name again. A child
// is known by where its name lies in `Document::buffer`, so a node found there
// is the element that was read, whatever was added, removed or moved since;
// any other child is classified afresh.
struct ChildKey {
    std::uint16_t nameAt;  // its name's distance past the task's name
    std::int8_t index;     // as classifyTaskChild() answers
    std::int8_t rank;
};
struct TaskKeys {
    std::uint32_t nameAt;    // the task's name in `buffer`
    std::uint32_t firstKey;  // its children's keys, up to the next task's first
};
struct TaskChildKeys {
    std::vector<TaskKeys> tasks;  // in file order
    std::vector<ChildKey> keys;
    // The keys of the task whose name is `name` (none when it was not read
    // from `buffer`); `hint`, the place in `tasks` to try first, becomes the next one's.
    std::pair<const ChildKey*, const ChildKey*> of(const char* buffer, const char* name, std::size_t& hint) const;
};

struct Document {
    std::string buffer;  // the file's text; the document is parsed in place
    // The file's bytes as read (the parse changes `buffer`), mapped from the
    // file where it can be. Empty when the document's text is not the file's
    // (another encoding) or the file was written in place since it was read:
    // then a save writes the whole document the way `indented` says.
    files::MappedFile original;
    pugi::xml_document xml;
    bool indented = true;  // the file was written one element a line
    bool byteOrderMark = false;
    std::string newline = "\n";                         // the file's line end
    std::string indentUnit = "\t";                      // one level of its indentation
    std::unordered_map<int, pugi::xml_node> taskNodes;  // by UID
    std::vector<std::string> warnings;

    // Elements whose content the writer changed, in the order marked; a save
    // sorts them. Marked before the change, so the recorded end is the file's.
    std::vector<ChangedElement> changed;
    // The chain marked last (element to root): the next mark stops where it joins.
    std::vector<pugi::xml_node> lastMarked;

    // What the last write adds, grouped by parent in the order written, each
    // group in child order.
    std::vector<NewElement> added;
    std::vector<NewLeaf> newLeaves;
    std::vector<TextEdit> edits;
    std::vector<PatchedElement> patched;
    std::string newText;

    HeldLinks held;
    TaskChildKeys childKeys;

    // Whether the element (or text) was read from the file, and where it starts in `original`.
    bool fromFile(pugi::xml_node node) const;
    std::size_t startOf(pugi::xml_node node) const;
    // Just past the node's end in `original`; only for a node the writer has not changed inside.
    std::size_t endOf(pugi::xml_node node) const;
    // Records that the content of `node` (an element of the file, or one the
    // writer made inside one) is about to change, with every element around it.
    // `end`: where `node` ends in the file, when the caller knows it.
    void markChanged(pugi::xml_node node, std::size_t end = static_cast<std::size_t>(-1));
    // Puts `changed` in the order a save reads it, one entry per element: the
    // first mark of an element, made before anything in it changed, holds its
    // end in the file.
    void sortChanged();
    // Lets go of `original` when the file no longer holds it.
    void dropOriginalIfChanged();
};

// Fills the project from the document's root element and calls reindex().
// `threads` reads the tasks on that many threads; 0 as many as the file's
// size is worth (one for a small file). The result is the same either way.
void readProject(Document& doc, Project& project, unsigned threads = 0);
void readCalendars(pugi::xml_node calendars, Project& project);

// Takes the model's links as the document holds them, after a read.
void holdLinks(Document& doc, const Project& project);

// Writes the model's values into the document where they differ from it.
void writeProject(Document& doc, const Project& project);

// The document as text: what the writer did not change exactly as the file
// had it (indentation, line ends, empty-element forms, character references),
// new elements laid out as their neighbours are.
void saveDocument(Document& doc, pugi::xml_writer& out);

// A link that can take part in the network: its predecessor is a real task of
// this file other than the successor itself, and it is not a link to another project.
bool linkInNetwork(const Project& project, int successorUid, int predecessorUid, bool crossProject);

// The task elements the model holds, for one pass over a task's children.
enum class TaskElement {
    UID,
    ID,
    Name,
    IsNull,
    OutlineLevel,
    Summary,
    Milestone,
    Manual,
    Active,
    Critical,
    Duration,
    DurationFormat,
    RemainingDuration,
    PercentComplete,
    Start,
    Finish,
    EarlyStart,
    EarlyFinish,
    LateStart,
    LateFinish,
    ActualStart,
    ActualFinish,
    Stop,
    Resume,
    ManualStart,
    ManualFinish,
    TotalSlack,
    FreeSlack,
    ConstraintType,
    ConstraintDate,
    Deadline,
    CalendarUID,
    IgnoreResourceCalendar,
    PredecessorLink,
    ExtendedAttribute,
    Baseline,
    Count
};
// -1 for an element the model does not hold.
int taskElementIndex(const char* name);
// A task child's index as above and its place in the schema order (-1 when
// not in it), from one look-up of the name.
struct TaskChildName {
    int index;
    int rank;
};
TaskChildName classifyTaskChild(std::string_view name);
const char* taskElementName(TaskElement element);

// The element's text, or "" when absent.
inline const char* textOf(pugi::xml_node node) { return node ? node.child_value() : ""; }

}  // namespace nodrava::schedule::mspdi
