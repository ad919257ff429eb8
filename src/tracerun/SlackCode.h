#pragma once
// The total slack trace as a backward walk's action: every task reached keeps
// its smallest slack against the listed events and the code of the event that
// gives it; the secondary field, holding the row's code, is the walk's visited mark.

#include "trace/TraceWalk.h"

#include <string>

namespace nodrava::tracerun {

class SlackCode : public trace::TraceAction {
public:
    SlackCode(command::MainContext& c, const std::string& code) : c_(c), code_(code) {}
    void atStart(long id, host::HostTask& t) override;
    void atFirstLevel(host::HostTask& t) override;
    bool reach(host::HostTask& t, trace::NextLevel& next) override;

private:
    command::MainContext& c_;
    const std::string& code_;
    std::string scratch_;
};

}  // namespace nodrava::tracerun
