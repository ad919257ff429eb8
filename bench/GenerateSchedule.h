#pragma once
// Large generated schedules for the benchmarks: a random network of tasks on
// the standard calendar, linked forward only so that it has no loops.

#include "schedule/Model.h"

namespace nodrava::bench {

struct GeneratedShape {
    int tasks = 100000;
    int links = 250000;
    // A link joins tasks at most this many rows apart, as real schedules link
    // mostly nearby work.
    int reach = 400;
    // Share of links (in percent) that are not finish-to-start, and that carry a lag.
    int otherTypesPercent = 15;
    int lagPercent = 20;
    unsigned seed = 1;
};

// Tasks UID 1..n in row order (no project summary row), durations of 0 to 10
// days, project start Monday 2024-01-08 08:00, the standard calendar.
schedule::Project generateSchedule(const GeneratedShape& shape = {});

}  // namespace nodrava::bench
