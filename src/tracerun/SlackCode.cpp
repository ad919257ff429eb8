#include "tracerun/SlackCode.h"

#include "events/TotalSlack.h"

namespace nodrava::tracerun {

void SlackCode::atStart(long id, host::HostTask& t) {
    events::addTotalSlack(c_, id, code_);
    t.setField(c_.state.SecondaryFieldID, code_);
}

void SlackCode::atFirstLevel(host::HostTask& t) {
    long id = t.id();
    events::addTotalSlack(c_, id, code_);
    t.setField(c_.state.SecondaryFieldID, code_);
}

bool SlackCode::reach(host::HostTask& t, trace::NextLevel& next) {
    if (t.getFieldView(c_.state.SecondaryFieldID, scratch_) != code_) {
        long id = t.id();
        next.add(id);
        events::addTotalSlack(c_, id, code_);
        t.setField(c_.state.SecondaryFieldID, code_);
    }
    return true;
}

}  // namespace nodrava::tracerun
