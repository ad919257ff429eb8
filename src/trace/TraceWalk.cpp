#include "trace/TraceWalk.h"

#include "events/TotalSlack.h"
#include "host/HostError.h"
#include "schedule/FieldValues.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace nodrava::trace {

namespace {

using host::HostTask;

// Whether an Append field holds the row's code. Codes sit between commas, so a
// find by the first character would stop at every comma: memmem does not.
class CodeSearch {
public:
    explicit CodeSearch(const std::string& delimited) : needle_(delimited) {}
    bool in(std::string_view v) const {
        return memmem(v.data(), v.size(), needle_.data(), needle_.size()) != nullptr;
    }

private:
    std::string needle_;
};

// The tasks one Append walk has written, by ID. Each of them holds the row's
// code, and nothing else writes the field while the walk runs, so a task marked
// here is skipped without reading its field: one byte per task, where reading
// the field fetches the task's record and its text. An unmarked task is read
// and searched as ever (an earlier row may have written the same code).
class WrittenById {
public:
    bool has(long id) const { return id >= 0 && static_cast<size_t>(id) < marks_.size() && marks_[id]; }
    void mark(long id) {
        if (id < 0) return;
        if (static_cast<size_t>(id) >= marks_.size()) marks_.resize(static_cast<size_t>(id) + 1 + id / 2);
        marks_[static_cast<size_t>(id)] = 1;
    }

private:
    std::vector<unsigned char> marks_;
};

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

enum class Mode { Append, Slack, Plain };

Mode modeOf(const MainState& s, bool backward) {
    if (s.chkAppend) return Mode::Append;
    if (backward && s.chkTotalSlackTrace) return Mode::Slack;
    return Mode::Plain;
}

// The per-task status text, built into one buffer: it is written for every task
// of every level, so it must cost next to nothing.
class LevelStatus {
public:
    LevelStatus(const char* head, std::int16_t item, std::int16_t count) {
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

// One walk; `backward` picks predecessor links, the status text and the slack mode.
void walk(MainContext& c, long startId, const std::string& code, std::int16_t item, std::int16_t itemCount,
          bool backward) {
    MainState& s = c.state;
    const char* procedure = backward ? "TraceBackward" : "TraceForward";
    LevelStatus status(backward ? "Trace backward item " : "Trace forward item ", item, itemCount);
    // Into lists reused for every task: a walk asks once per task reached.
    auto linked = [backward](HostTask& t, std::vector<HostTask*>& out) {
        if (backward) t.predecessorTasksInto(out);
        else t.successorTasksInto(out);
    };
    std::vector<HostTask*> first, links;
    std::string scratch;  // a field's text where the host keeps none to view
    const std::string delimited = "," + code + ",";
    const CodeSearch present(delimited);
    WrittenById written;
    std::string grown;  // v & code & ",", built in one reused buffer
    command::ErrorPlace where;
    try {
        const schedule::FieldId F = s.TraceFieldID;
        HostTask& start = c.task(startId);
        linked(start, first);
        std::vector<long> level;
        level.reserve(first.size());

        where.step();
        switch (modeOf(s, backward)) {
            case Mode::Append:
                start.setField(F, delimited);
                written.mark(startId);
                break;
            case Mode::Slack: {
                long id = startId;
                events::addTotalSlack(c, id, code);
                start.setField(s.SecondaryFieldID, code);
                break;
            }
            case Mode::Plain: start.setField(F, code); break;
        }

        where.step();
        for (HostTask* t : first) {
            level.push_back(t->id());
            switch (modeOf(s, backward)) {
                case Mode::Append: {
                    const std::string_view v = t->getFieldView(F, scratch);
                    if (v.empty()) {
                        t->setField(F, delimited);
                    } else {
                        grown.assign(v).append(code).push_back(',');
                        t->setField(F, grown);
                    }
                    written.mark(t->id());
                    break;
                }
                case Mode::Slack: {
                    long id = t->id();
                    events::addTotalSlack(c, id, code);
                    t->setField(s.SecondaryFieldID, code);
                    break;
                }
                case Mode::Plain:
                    if (t->getFieldView(F, scratch).empty()) t->setField(F, code);
                    break;
            }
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
                for (HostTask* t : links) {
                    switch (modeOf(s, backward)) {
                        case Mode::Append: {
                            const long id = t->id();
                            if (written.has(id)) break;
                            const std::string_view v = t->getFieldView(F, scratch);
                            if (present.in(v)) break;
                            next.add(id);
                            written.mark(id);
                            if (v.empty()) {
                                t->setField(F, delimited);
                            } else if (static_cast<long>(v.size() + code.size()) + 1 > kTraceFieldLimit &&
                                       // characters, not bytes: the limit counts what the planner sees
                                       static_cast<long>(schedule::characterCount(v) +
                                                         schedule::characterCount(code)) + 1 > kTraceFieldLimit) {
                                s.StopRun = true;
                                c.ui.showMessage(traceFieldOverflowMessage(s), true);
                                return;
                            } else {
                                grown.assign(v).append(code).push_back(',');
                                t->setField(F, grown);
                            }
                            break;
                        }
                        case Mode::Slack:
                            if (t->getFieldView(s.SecondaryFieldID, scratch) != code) {
                                long id = t->id();
                                next.add(id);
                                events::addTotalSlack(c, id, code);
                                t->setField(s.SecondaryFieldID, code);
                            }
                            break;
                        case Mode::Plain:
                            if (t->getFieldView(F, scratch).empty()) {
                                next.add(t->id());
                                t->setField(F, code);
                            }
                            break;
                    }
                }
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

std::string traceFieldOverflowMessage(const MainState& s) {
    return "Trace field " + s.TraceFieldName +
           " has exceeded its 255 character limit. Try tracing less items or assigning shorter trace codes";
}

void TraceForward(MainContext& c, long startId, const std::string& code, std::int16_t item,
                  std::int16_t itemCount) {
    walk(c, startId, code, item, itemCount, false);
}

void TraceBackward(MainContext& c, long startId, const std::string& code, std::int16_t item,
                   std::int16_t itemCount) {
    walk(c, startId, code, item, itemCount, true);
}

}  // namespace nodrava::trace
