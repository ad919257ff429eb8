// Tasks kept as late as possible: after the first two passes they take their
// late dates, a second forward pass moves their successors after them and a
// second backward pass gives the late dates that follow.

#include "schedule/SchedulerState.h"

#include <algorithm>

namespace nodrava::schedule {

using namespace scheduler_state;

void Scheduler::Impl::runAlapPass(const std::vector<int>& order) {
    std::fill(alapFixed.begin(), alapFixed.end(), 0);
    anyAlap = false;
    for (size_t v = 0; v < alapFixed.size(); ++v) {
        if (net.kind[v] == NodeKind::Leaf && (tflags[static_cast<size_t>(net.taskOf[v])] & kAlap)) {
            alapFixed[v] = 1;
            anyAlap = true;
        }
    }
    if (anyAlap) {
        // Successors of a task kept as late as possible follow its late dates.
        for (int v : order) withTask(v, [&] { forwardNode(v); });
        pf = projectFinish();
        std::fill(alapFixed.begin(), alapFixed.end(), 0);
        for (auto it = order.rbegin(); it != order.rend(); ++it) withTask(*it, [&] { backwardNode(*it); });
        for (size_t v = 0; v < alapFixed.size(); ++v) {
            if (net.kind[v] == NodeKind::Leaf && (tflags[static_cast<size_t>(net.taskOf[v])] & kAlap)) {
                es[v] = ls[v];
                ef[v] = lf[v];
            }
        }
    }
}

}  // namespace nodrava::schedule
