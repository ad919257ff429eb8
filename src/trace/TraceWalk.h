#pragma once
// The two walks of a trace run: from one listed task along successor links
// (TraceForward) or predecessor links (TraceBackward), level by level. What is
// written into each task reached, and what marks it as visited, is the action
// the caller hands in (a plain or Append trace, the total slack trace).

#include "command/MainContext.h"
#include "host/HostError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nodrava::trace {

using command::MainContext;
using command::MainState;

// Newly reached tasks one level may hold.
constexpr long kLevelCapacity = 60000;

// The tasks the next level walks on from; "Subscript out of range" past its capacity.
class NextLevel {
public:
    NextLevel() { ids_.reserve(1024); }
    void add(long id) {
        if (static_cast<long>(ids_.size()) >= kLevelCapacity)
            throw host::HostError(host::HostErrorCode::SubscriptOutOfRange, "Subscript out of range");
        ids_.push_back(id);
    }
    std::vector<long>& ids() { return ids_; }

private:
    std::vector<long> ids_;
};

// What one walk does at the tasks it reaches. One object serves one walk.
class TraceAction {
public:
    virtual ~TraceAction() = default;
    // The listed task the walk starts from.
    virtual void atStart(long id, host::HostTask& t) = 0;
    // Its direct neighbours: always walked on from, written as the action decides.
    virtual void atFirstLevel(host::HostTask& t) = 0;
    // Further out: a task new to this walk goes into `next` and is written.
    // false stops the walk (the action has told the user why and set StopRun).
    virtual bool reach(host::HostTask& t, NextLevel& next) = 0;
};

void TraceForward(MainContext& c, long startId, TraceAction& action, std::int32_t item, std::int32_t itemCount);
void TraceBackward(MainContext& c, long startId, TraceAction& action, std::int32_t item, std::int32_t itemCount);

}  // namespace nodrava::trace
