#pragma once
// A pass over every task of a schedule in row order that reads the tasks'
// custom values: the values sit apart from the records, so the records and
// the values of the tasks ahead are asked for while one is read, and their
// fetches overlap (an emptying or a filter over a hundred thousand tasks waits
// on memory, not on its own work).

#include "schedule/Model.h"

#include <cstddef>

namespace nodrava::schedule {

// visit(i, tasks[i]) for i from `first` on.
template <class Tasks, class Visit>
void forEachTaskWithValues(Tasks& tasks, std::size_t first, Visit visit) {
    constexpr std::size_t kAhead = 8;
    const std::size_t n = tasks.size();
    for (std::size_t i = first; i < n; ++i) {
        if (i + 2 * kAhead < n) {
            __builtin_prefetch(&tasks[i + 2 * kAhead]);
            __builtin_prefetch(&tasks[i + 2 * kAhead].custom);
        }
        if (i + kAhead < n)
            if (const auto& ahead = tasks[i + kAhead].custom; !ahead.empty()) __builtin_prefetch(ahead.data());
        visit(i, tasks[i]);
    }
}

}  // namespace nodrava::schedule
