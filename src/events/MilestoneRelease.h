#pragma once
// Before a total slack run: the unfinished major events lose their constraints
// and the unfinished tasks their deadlines; afterwards both come back exactly.

#include "command/MainContext.h"

namespace nodrava::events {

using command::MainContext;

// The system's one task filter, redefined by each command that uses it.
inline constexpr const char* kFilterName = "Filter_Nodrava";

void Release_Milestone(MainContext& c);
void Restore_Milestones(MainContext& c);

}  // namespace nodrava::events
