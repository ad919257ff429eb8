#pragma once
// The two walks of a trace run: from one listed task along successor links
// (TraceForward) or predecessor links (TraceBackward), level by level, writing
// the row's trace code into every task reached. The trace-code field is the
// walk's only visited mark (the secondary field in a total slack run).

#include "command/MainContext.h"

#include <cstdint>
#include <string>

namespace nodrava::trace {

using command::MainContext;
using command::MainState;

// Newly reached tasks one level may hold.
constexpr long kLevelCapacity = 60000;
// What the host keeps of a text field.
constexpr long kTraceFieldLimit = 255;

void TraceForward(MainContext& c, long startId, const std::string& code, std::int16_t item,
                  std::int16_t itemCount);
void TraceBackward(MainContext& c, long startId, const std::string& code, std::int16_t item,
                   std::int16_t itemCount);

// The overflow notice of an Append trace.
std::string traceFieldOverflowMessage(const MainState& s);

}  // namespace nodrava::trace
