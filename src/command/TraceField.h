#pragma once
// The trace-code field as every marking command uses it: checked and made to
// hold plain values before a run, emptied in every task at its start.

#include "command/MainContext.h"

namespace nodrava::command {

// Whether TraceFieldName names a usable text field; sets TraceFieldID and makes
// the field hold plain values. Reports its own errors and answers false.
bool Verify_Trace_Field(MainContext& c);
// Empties a field in every task through the host's formula machinery.
void emptyFieldInEveryTask(MainContext& c, host::FieldId field);

}  // namespace nodrava::command
