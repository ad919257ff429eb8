#pragma once
// The trace run behind the main window's run button: check the trace-code field,
// empty it in every task, trace every list row in list order and put the view back.

#include "command/MainContext.h"

namespace nodrava::tracerun {

using command::MainContext;

// Whether TraceFieldName names a usable text field; sets TraceFieldID and makes
// the field hold plain values. Reports its own errors and answers false.
bool Verify_Trace_Field(MainContext& c);
// Empties a field in every task through the host's formula machinery.
void emptyFieldInEveryTask(MainContext& c, host::FieldId field);
void btnTraceOneWay_Click(MainContext& c);

}  // namespace nodrava::tracerun
