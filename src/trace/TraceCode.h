#pragma once
// The trace code as a walk writes it: plain (the first code to reach a task
// stays) or Append (every code that reaches a task, between commas, while the
// field has room). The trace-code field is the walk's only visited mark.

#include "trace/TraceWalk.h"

#include <string>
#include <string_view>
#include <vector>

namespace nodrava::trace {

// What the host keeps of a text field.
constexpr long kTraceFieldLimit = 255;

// The overflow notice of an Append trace.
std::string traceFieldOverflowMessage(const MainState& s);

class PlainCode : public TraceAction {
public:
    PlainCode(MainContext& c, const std::string& code);
    void atStart(long id, host::HostTask& t) override;
    void atFirstLevel(host::HostTask& t) override;
    bool reach(host::HostTask& t, NextLevel& next) override;

private:
    schedule::FieldId field_;
    const std::string& code_;
    std::string scratch_;  // a field's text where the host keeps none to view
};

class AppendCode : public TraceAction {
public:
    AppendCode(MainContext& c, const std::string& code);
    void atStart(long id, host::HostTask& t) override;
    void atFirstLevel(host::HostTask& t) override;
    bool reach(host::HostTask& t, NextLevel& next) override;

private:
    // The tasks this walk has written, by ID. Each of them holds the row's
    // code, and nothing else writes the field while the walk runs, so a task
    // marked here is skipped without reading its field: one byte per task, where
    // reading the field fetches the task's record and its text. An unmarked task
    // is read and searched as ever (an earlier row may have written the same code).
    bool written(long id) const { return id >= 0 && static_cast<size_t>(id) < written_.size() && written_[id]; }
    void markWritten(long id);

    MainContext& c_;
    schedule::FieldId field_;
    const std::string& code_;
    const std::string delimited_;  // ",code,"
    std::vector<unsigned char> written_;
    std::string scratch_;
    std::string grown_;  // v & code & ",", built in one reused buffer
};

}  // namespace nodrava::trace
