#pragma once
// Trace between: mark every task on a dependency path from a starting task to an
// ending task with "Trace" in the trace-code field, and show just those tasks.
// Reachability is the host's answer through CheckCR.

#include "command/MainContext.h"

#include <string_view>

namespace nodrava::between {

using command::MainContext;

// The mark written into the trace-code field of every task between the two.
inline constexpr std::string_view kTraceMark = "Trace";

// The button's handler: checks the two ID boxes (state.startID, state.endID)
// and the trace field, runs TraceBetween in the quiet state and always ends with
// "Process Complete" once the run has started.
void btnTraceBetween_Click(MainContext& c);

// Marks the tasks between the two and filters and sorts the view to them. Expects
// TraceFieldID set, both IDs naming tasks and the host in its quiet state. Reports
// its own errors and returns; answers whether the marks were written and shown.
bool TraceBetween(MainContext& c, long startID, long endID);

}  // namespace nodrava::between
