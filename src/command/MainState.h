#pragma once
// The main window's fields that its commands read and write, held as plain data
// so that the command logic runs and is tested without a window.

#include "host/Host.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nodrava::command {

// The digits a typed row ID may have: enough for any 32-bit task ID, since
// schedules of more than 99,999 tasks are real.
constexpr int kRowIdDigits = 10;

// One row of the trace list as shown: ID as typed, trace code, finish in short date form.
struct TraceListRow {
    std::string id;
    std::string code;
    std::string finish;
    bool selected = false;
};

// Rows handed between routines: columns 0 ID, 1 trace code, 2 finish as date text.
using RowTable = std::vector<std::array<std::string, 3>>;

// A major event whose constraint a total slack run released, as the host gave it.
struct SavedConstraint {
    std::optional<long> id;  // rows without an ID are skipped by the restore
    int type = 0;
    std::string date;  // host date text, "NA" when none
};

// An unfinished task whose deadline a total slack run released.
struct SavedDeadline {
    std::optional<long> id;
    std::string deadline;  // host date text, "NA" when none
};

// A link that another path already implies: predecessor A, successor T, and
// whether its trial removal was kept (empty while Remove Links is off).
struct RedundantLink {
    long fromId = 0;
    long fromUid = 0;
    std::string fromName;
    long toId = 0;
    long toUid = 0;
    std::string toName;
    std::optional<bool> removed;
};

struct MainState {
    // Copied from the current profile on every activation of the main window.
    std::string EndingFieldName;
    std::string TraceFieldName;
    std::string DurationFieldName;
    std::string TargetDateFieldName;
    std::string SecondaryFieldName;
    std::int16_t RLRPredThresh = 0;
    std::int16_t RLRCountThresh = 0;

    // Looked up by the commands that need them.
    host::FieldId TraceFieldID = 0;
    host::FieldId DurationFieldID = 0;
    host::FieldId TargetDateFieldID = 0;
    host::FieldId SecondaryFieldID = 0;

    std::int16_t SavedCalculation = 0;  // written by prepare, read by end_prepare
    std::string SavedFilterName;
    bool StopRun = false;
    // IDs of the events the last total slack run found without a target date.
    std::vector<long> EventsWithoutTarget;

    // The trace frame's controls: the window copies them in before a handler
    // runs and shows them again afterwards.
    std::vector<TraceListRow> lstView;
    std::string fldID;
    std::string fldMilestone;
    bool fldIDFocus = false;  // a handler asks for the keyboard focus in fldID
    std::string fldIDToolTip;
    std::string tbCount;
    std::string lblDirection = "Forward";
    std::string btnTraceOneWayCaption = "&Run Traceback";
    bool optTraceForward = false;  // false: optTraceBackward is the selected option
    bool chkAppend = false;
    bool chkTotalSlackTrace = false;
    bool chkAppendEnabled = true;
    bool chkTotalSlackTraceEnabled = true;
    bool btnDeleteEnabled = false;
    // The trace-between ID boxes; a trace run disables them for good.
    std::string startID;
    std::string endID;
    bool startIDFocus = false;  // a handler asks for the keyboard focus in startID
    bool startIDEnabled = true;
    bool endIDEnabled = true;

    // What the last release took away, kept until the next release. nullopt: it
    // found no task.
    std::optional<std::vector<SavedConstraint>> SavedConstraints;
    std::optional<std::vector<SavedDeadline>> SavedDeadlines;

    // The last redundant link report, in the order found, kept until the next
    // run. Rows, not a fixed block: a full run on a large schedule finds many.
    std::vector<RedundantLink> RedundantLinkTable;
    std::int32_t RedundantLinkCount = 0;
    // The Remove Links menu item's check mark.
    bool RemoveLinksChecked = false;
};

}  // namespace nodrava::command
