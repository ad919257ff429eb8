#pragma once
// The trace run behind the main window's run button: check the trace-code field,
// empty it in every task, trace every list row in list order and put the view back.

#include "command/MainContext.h"

namespace nodrava::tracerun {

using command::MainContext;

void btnTraceOneWay_Click(MainContext& c);

}  // namespace nodrava::tracerun
