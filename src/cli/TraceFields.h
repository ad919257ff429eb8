#pragma once
// The fields a trace command works with, checked before the run so that a
// wrong field is bad usage named by its option, not a notice of the window.

#include "cli/Messages.h"
#include "command/MainContext.h"
#include "command/MainState.h"
#include "host/BuiltinHost.h"

#include <string>
#include <string_view>

namespace nodrava::cli {

// Where each field name came from: its option, or the profile.
struct TraceFieldSources {
    std::string profile;  // "" without --profile
    bool endingGiven = false, traceGiven = false, durationGiven = false, targetDateGiven = false,
         secondaryGiven = false;
};

// retrieve: an ending-point field the schedule knows and a trace field named.
void checkRetrieveFields(host::HostApplication& app, command::MainState& s, const TraceFieldSources& src);
// trace: a text field for the codes (stored in the host's spelling), the
// ending-point field for --retrieve, and with --total-slack two text fields
// and a date field. Throws UsageError naming the option that fixes it.
void checkTraceFields(host::HostApplication& app, command::MainState& s, const TraceFieldSources& src, bool retrieve,
                      bool totalSlack);

// Before a trace empties its fields in every task: tasks whose value there
// does not look like an earlier trace's (a code of the list, codes between
// commas, a slack number, or ownMark: what this kind of run writes, such as
// trace between's mark) are named; more than a handful stop the run (false)
// unless force.
bool guardOverwrite(command::MainContext& c, bool totalSlack, bool force, const Messages& msg,
                    std::string_view ownMark = {});
// A total slack trace: names the listed events whose target-date field is empty.
void reportEventsWithoutTarget(command::MainContext& c, const Messages& msg);

}  // namespace nodrava::cli
