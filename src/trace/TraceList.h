#pragma once
// The trace list of the main window: adding and deleting rows, the merge that
// keeps it in finish order, the direction options and the two probes used around it.

#include "command/MainContext.h"

#include <string>
#include <string_view>

namespace nodrava::trace {

using command::MainContext;
using command::MainState;
using command::RowTable;
using command::TraceListRow;

void btnAdd_Click(MainContext& c);
void btnDelete_Click(MainContext& c);
// Merges new rows into the list and rebuilds it in finish order.
void updateListView(MainContext& c, RowTable& newRows);
// Exchange sort by the finish column. Rows with equal finish keep the order this
// particular sort gives them, which the list's order depends on.
void sortByFinish(RowTable& rows);

// "3 items to trace backward".
std::string countText(const MainState& s);

void optTraceBackward_Click(MainContext& c);
void optTraceForward_Click(MainContext& c);
void chkAppend_Click(MainContext& c);

// Whether the text names a task of the active project (never fails).
bool IsValidTaskID(MainContext& c, std::string_view text);
// Whether the active view shows any task row (never fails; selects all rows).
bool AreThereRecords(MainContext& c);

}  // namespace nodrava::trace
