#pragma once
// One row's walk with the action the trace frame's options pick: Append when
// checked, the total slack trace when checked on a backward run, plain otherwise.

#include "command/MainContext.h"

#include <cstdint>
#include <string>

namespace nodrava::tracerun {

void TraceForward(command::MainContext& c, long startId, const std::string& code, std::int32_t item,
                  std::int32_t itemCount);
void TraceBackward(command::MainContext& c, long startId, const std::string& code, std::int32_t item,
                   std::int32_t itemCount);

}  // namespace nodrava::tracerun
