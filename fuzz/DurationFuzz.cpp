// Durations and lags as typed: every input is read or refused, never a crash.

#include "FuzzInput.h"
#include "schedule/PredecessorText.h"

using namespace nodrava::schedule;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = nodrava::fuzz::text(data, size);
    for (const int unit : {DurationFormat::Days, DurationFormat::Hours}) {
        try {
            const DurationValue v = parseDurationValue(text, unit);
            (void)formatDurationValue(v);
        } catch (const PredecessorTextError&) {
        }
    }
    return 0;
}
