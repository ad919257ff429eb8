#include "trace/TraceWalk.h"

#include "host/HostError.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace nodrava::trace {

namespace {

using host::HostTask;

// The per-task status text, built into one buffer: it is written for every task
// of every level, so it must cost next to nothing.
class LevelStatus {
public:
    LevelStatus(const char* head, std::int32_t item, std::int32_t count) {
        prefix_ = std::string(head) + std::to_string(item) + " of " + std::to_string(count) + " (";
        text_.reserve(prefix_.size() + 24);
    }
    const std::string& at(size_t i, size_t n) {
        text_.assign(prefix_);
        append(i);
        text_.push_back(':');
        append(n);
        text_.push_back(')');
        return text_;
    }

private:
    void append(size_t v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        text_.append(buf, r.ptr);
    }
    std::string prefix_, text_;
};

// One walk; `backward` picks predecessor links and the status text.
void walk(MainContext& c, long startId, TraceAction& action, std::int32_t item, std::int32_t itemCount, bool backward) {
    MainState& s = c.state;
    const char* procedure = backward ? "TraceBackward" : "TraceForward";
    LevelStatus status(backward ? "Trace backward item " : "Trace forward item ", item, itemCount);
    // Into lists reused for every task: a walk asks once per task reached.
    auto linked = [backward](HostTask& t, std::vector<HostTask*>& out) {
        if (backward) t.predecessorTasksInto(out);
        else t.successorTasksInto(out);
    };
    std::vector<HostTask*> first, links;
    command::ErrorPlace where;
    try {
        HostTask& start = c.task(startId);
        linked(start, first);
        std::vector<long> level;
        level.reserve(first.size());

        where.step();
        action.atStart(startId, start);

        where.step();
        for (HostTask* t : first) {
            level.push_back(t->id());
            action.atFirstLevel(*t);
        }

        where.step();
        while (true) {
            NextLevel next;
            const size_t n = level.size();
            for (size_t i = 1; i <= n; ++i) {
                c.app.setStatusBar(status.at(i, n));
                c.ui.doEvents();
                HostTask& p = c.task(level[i - 1]);
                linked(p, links);
                for (HostTask* t : links)
                    if (!action.reach(*t, next)) return;
            }
            if (next.ids().empty()) return;
            level = std::move(next.ids());
        }
    } catch (...) {
        command::reportCurrentError(c, where, procedure);
        s.StopRun = true;
    }
}

}  // namespace

void TraceForward(MainContext& c, long startId, TraceAction& action, std::int32_t item, std::int32_t itemCount) {
    walk(c, startId, action, item, itemCount, false);
}

void TraceBackward(MainContext& c, long startId, TraceAction& action, std::int32_t item, std::int32_t itemCount) {
    walk(c, startId, action, item, itemCount, true);
}

}  // namespace nodrava::trace
