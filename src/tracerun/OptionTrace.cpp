#include "tracerun/OptionTrace.h"

#include "trace/TraceCode.h"
#include "tracerun/SlackCode.h"

namespace nodrava::tracerun {

namespace {

template <typename Walk>
void walkWithOptions(command::MainContext& c, long startId, const std::string& code, std::int32_t item,
                     std::int32_t itemCount, bool backward, Walk walk) {
    const command::MainState& s = c.state;
    if (s.chkAppend) {
        trace::AppendCode action(c, code);
        walk(c, startId, action, item, itemCount);
    } else if (backward && s.chkTotalSlackTrace) {
        SlackCode action(c, code);
        walk(c, startId, action, item, itemCount);
    } else {
        trace::PlainCode action(c, code);
        walk(c, startId, action, item, itemCount);
    }
}

}  // namespace

void TraceForward(command::MainContext& c, long startId, const std::string& code, std::int32_t item,
                  std::int32_t itemCount) {
    walkWithOptions(c, startId, code, item, itemCount, false, trace::TraceForward);
}

void TraceBackward(command::MainContext& c, long startId, const std::string& code, std::int32_t item,
                   std::int32_t itemCount) {
    walkWithOptions(c, startId, code, item, itemCount, true, trace::TraceBackward);
}

}  // namespace nodrava::tracerun
