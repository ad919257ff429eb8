#pragma once
// Two questions asked of the host by trying a change and watching its answer:
// whether one task already reaches another (the host refuses a dependency that
// would close a loop), and whether a link can go without moving a date.

#include "command/MainContext.h"
#include "host/Host.h"

#include <optional>
#include <string>
#include <vector>

namespace nodrava::redundant {

using command::MainContext;

// True when oFromTask reaches oToTask through the network: a trial dependency
// oToTask -> oFromTask was refused. False when it was accepted (and taken out
// again), when oToTask is already a direct predecessor of oFromTask, or when the
// trial went wrong (then reported). Never recalculates or moves a date.
bool CheckCR(MainContext& c, host::HostTask& oFromTask, host::HostTask& oToTask);

// The IDs of every task T for which CheckCR(oFromTask, T) answers True, found
// at once where the host can say (nullopt otherwise): for walks that would ask
// about most of the schedule one task at a time. Changes nothing in the schedule.
std::optional<host::TaskIdSet> CheckCRAll(MainContext& c, host::HostTask& oFromTask);

// Deletes the dependency oFromTask -> oToTask and recalculates. True when the
// start and finish of both tasks (to the day) did not move; otherwise the
// dependency is put back with its type and lag and the answer is False. A
// dependency that is not there is reported and answered False.
bool RemoveLink(MainContext& c, host::HostTask& oFromTask, host::HostTask& oToTask);

// A lag in minutes as the text the host reads back in days of 480 minutes, with
// the user's decimal separator: "0", "1", "1.5", "-0.25".
std::string lagDaysText(long lagMinutes);

}  // namespace nodrava::redundant
