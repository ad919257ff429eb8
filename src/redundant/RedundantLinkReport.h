#pragma once
// The redundant link report: every dependency A->T whose predecessor A already
// reaches another predecessor B of T, so that the chain through B imposes the
// same order. Each one found is recorded in the main window's table, removed on
// trial when Remove Links is checked, and the table goes to the workbook.

#include "command/MainContext.h"
#include "redundant/RedundantLinkWorkbook.h"

#include <functional>

namespace nodrava::redundant {

using command::MainContext;

// What a run takes from the window or the batch command that starts it.
struct RedundantLinkRun {
    // The trace run's check of the trace-code field; a run starts only after it says yes.
    std::function<bool(MainContext&)> verifyTraceField;
    // Where the workbook goes and what happens to it afterwards.
    WorkbookTarget workbook;
};

// limited: only pairs among the first RLRPredThresh predecessors of each task,
// and the walk ends at RLRCountThresh links. A full run has no bounds.
void RedundantLinkReport(MainContext& c, bool& limited, const RedundantLinkRun& run);

}  // namespace nodrava::redundant
