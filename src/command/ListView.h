#pragma once
// The trace list of the main window as data: rows merged in and kept in finish
// order, and the count shown under it. The list is filled by hand, by retrieval
// and by trace between, so the merge is the commands' common ground.

#include "command/MainContext.h"

#include <string>

namespace nodrava::command {

// Merges new rows into the list and rebuilds it in finish order.
void updateListView(MainContext& c, RowTable& newRows);
// Exchange sort by the finish column. Rows with equal finish keep the order this
// particular sort gives them, which the list's order depends on.
void sortByFinish(RowTable& rows);

// "3 items to trace backward".
std::string countText(const MainState& s);

}  // namespace nodrava::command
