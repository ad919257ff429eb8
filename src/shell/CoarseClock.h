#pragma once
// A clock for the checks a command's walk makes once per task ("has a pass of
// window events come due?"): read from the system's tick, it costs a few
// nanoseconds where the precise clock costs tens, which a walk of 100,000 tasks
// would feel; it moves a few milliseconds at a time, which such checks allow.

#include <cstdint>
#include <ctime>

namespace nodrava::shell {

class CoarseClock {
public:
    // Milliseconds since some fixed moment, in steps of the system's tick.
    static std::int64_t nowMs() {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
};

}  // namespace nodrava::shell
