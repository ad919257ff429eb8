#include "trace/TraceCode.h"

#include "host/FieldText.h"

#include <cstring>

namespace nodrava::trace {

using host::HostTask;

std::string traceFieldOverflowMessage(const MainState& s) {
    return "Trace field " + s.TraceFieldName +
           " has exceeded its 255 character limit. Try tracing less items or assigning shorter trace codes";
}

PlainCode::PlainCode(MainContext& c, const std::string& code) : field_(c.state.TraceFieldID), code_(code) {}

void PlainCode::atStart(long, HostTask& t) { t.setField(field_, code_); }

void PlainCode::atFirstLevel(HostTask& t) {
    if (t.getFieldView(field_, scratch_).empty()) t.setField(field_, code_);
}

bool PlainCode::reach(HostTask& t, NextLevel& next) {
    if (t.getFieldView(field_, scratch_).empty()) {
        next.add(t.id());
        t.setField(field_, code_);
    }
    return true;
}

AppendCode::AppendCode(MainContext& c, const std::string& code)
    : c_(c), field_(c.state.TraceFieldID), code_(code), delimited_("," + code + ",") {}

void AppendCode::markWritten(long id) {
    if (id < 0) return;
    if (static_cast<size_t>(id) >= written_.size()) written_.resize(static_cast<size_t>(id) + 1 + id / 2);
    written_[static_cast<size_t>(id)] = 1;
}

void AppendCode::atStart(long id, HostTask& t) {
    t.setField(field_, delimited_);
    markWritten(id);
}

void AppendCode::atFirstLevel(HostTask& t) {
    const std::string_view v = t.getFieldView(field_, scratch_);
    if (v.empty()) {
        t.setField(field_, delimited_);
    } else {
        grown_.assign(v).append(code_).push_back(',');
        t.setField(field_, grown_);
    }
    markWritten(t.id());
}

bool AppendCode::reach(HostTask& t, NextLevel& next) {
    const long id = t.id();
    if (written(id)) return true;
    const std::string_view v = t.getFieldView(field_, scratch_);
    // Codes sit between commas, so a find by the first character would stop at
    // every comma: memmem does not. An empty field may come with no buffer at
    // all, which memmem must not see.
    if (v.size() >= delimited_.size() && memmem(v.data(), v.size(), delimited_.data(), delimited_.size()) != nullptr)
        return true;
    next.add(id);
    markWritten(id);
    if (v.empty()) {
        t.setField(field_, delimited_);
    } else if (static_cast<long>(v.size() + code_.size()) + 1 > kTraceFieldLimit &&
               // characters, not bytes: the limit counts what the planner sees
               static_cast<long>(host::characterCount(v) + host::characterCount(code_)) + 1 > kTraceFieldLimit) {
        c_.state.StopRun = true;
        c_.ui.showMessage(traceFieldOverflowMessage(c_.state), true);
        return false;
    } else {
        grown_.assign(v).append(code_).push_back(',');
        t.setField(field_, grown_);
    }
    return true;
}

}  // namespace nodrava::trace
