#pragma once
// The trace list of the main window: adding and deleting rows and the direction
// options (the merge in finish order is command/ListView).

#include "command/MainContext.h"

namespace nodrava::trace {

using command::MainContext;
using command::MainState;

void btnAdd_Click(MainContext& c);
void btnDelete_Click(MainContext& c);
void optTraceBackward_Click(MainContext& c);
void optTraceForward_Click(MainContext& c);
void chkAppend_Click(MainContext& c);

}  // namespace nodrava::trace
