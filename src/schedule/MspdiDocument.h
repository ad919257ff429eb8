#pragma once
// What the Project XML reader and writer share: the kept document, the task
// elements by UID, and the rule for which links take part in the network.

#include "schedule/Model.h"

#include <pugixml.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace nodrava::schedule::mspdi {

// Thrown by the reader; the caller turns it into a FileError with the line.
struct ReadError {
    pugi::xml_node node;
    std::string what;
};

struct Document {
    std::string buffer;  // the file's text; the document is parsed in place
    pugi::xml_document xml;
    bool indented = true;  // the file was written one element a line
    bool byteOrderMark = false;
    std::unordered_map<int, pugi::xml_node> taskNodes;  // by UID
    std::vector<std::string> warnings;
};

// Fills the project from the document's root element and calls reindex().
void readProject(Document& doc, Project& project);
void readCalendars(pugi::xml_node calendars, Project& project);

// Writes the model's values into the document where they differ from it.
void writeProject(Document& doc, const Project& project);

// A link that can take part in the network: its predecessor is a real task of
// this file other than the successor itself, and it is not a link to another project.
bool linkInNetwork(const Project& project, int successorUid, int predecessorUid, bool crossProject);

// The task elements the model holds, for one pass over a task's children.
enum class TaskElement {
    UID, ID, Name, IsNull, OutlineLevel, Summary, Milestone, Manual, Active, Critical, Duration,
    DurationFormat, RemainingDuration, PercentComplete, Start, Finish, EarlyStart, EarlyFinish, LateStart,
    LateFinish, ActualStart, ActualFinish, Stop, Resume, ManualStart, ManualFinish, TotalSlack, FreeSlack,
    ConstraintType, ConstraintDate, Deadline, CalendarUID, IgnoreResourceCalendar, PredecessorLink,
    ExtendedAttribute, Baseline,
    Count
};
// -1 for an element the model does not hold.
int taskElementIndex(const char* name);
const char* taskElementName(TaskElement element);

// The element's text, or "" when absent.
inline const char* textOf(pugi::xml_node node) { return node ? node.child_value() : ""; }

}  // namespace nodrava::schedule::mspdi
