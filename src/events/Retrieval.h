#pragma once
// Retrieval of the ending points: every task with a value in the ending-point
// field becomes a trace-list row (ID, that value as the code, finish), merged in
// finish order; the view's filter and ID order are put back afterwards.

#include "command/MainContext.h"

#include <string>

namespace nodrava::events {

using command::MainContext;

void btnRetrieve_Click(MainContext& c);
// Expands every collapsed outline level; a failure is silent.
void ShowAllTasks(MainContext& c);
void GetFieldValues(MainContext& c, const std::string& fieldName, host::FieldId fieldID);

}  // namespace nodrava::events
