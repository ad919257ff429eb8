#include "between/TraceBetween.h"

#include "command/TraceField.h"
#include "host/Vb.h"
#include "redundant/LinkCheck.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::between {

namespace {

using host::HostTask;

constexpr const char* kFilter = "Filter_Nodrava";

// "Processing 3 of 7" for each task of a level, built in place: the words and
// the level's size stay, only the number before " of " changes.
class StatusText {
public:
    explicit StatusText(size_t levelSize) {
        const auto end = std::to_chars(count_, count_ + sizeof count_, levelSize).ptr;
        countSize_ = static_cast<size_t>(end - count_);
    }
    std::string_view of(size_t i) {
        char* at = text_ + kPrefix.size();
        at = std::to_chars(at, text_ + sizeof text_, i).ptr;
        for (char c : kOf) *at++ = c;
        for (size_t k = 0; k < countSize_; ++k) *at++ = count_[k];
        return {text_, static_cast<size_t>(at - text_)};
    }

private:
    static constexpr std::string_view kPrefix = "Processing ", kOf = " of ";
    char text_[64] = "Processing ";
    char count_[24];
    size_t countSize_ = 0;
};

}  // namespace

bool TraceBetween(MainContext& c, long startID, long endID) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    try {
        const std::string mark(kTraceMark);
        HostTask& start = c.task(startID);
        HostTask& end = c.task(endID);
        where.step();
        if (start.summary() || end.summary()) {
            c.ui.showMessage("Tracing using summaray tasks is not allowed", false);
            return false;
        }
        where.step();
        if (!redundant::CheckCR(c, start, end)) {
            c.ui.showMessage("The activities entered do not intersect", false);
            return false;
        }
        where.step();
        // Where the host writes the marks and empties the field everywhere else
        // in one pass, the emptying waits for the walk, which reads the field
        // nowhere: one pass over the schedule instead of two.
        const bool oneWrite = c.project().canSetFieldOfTasksOnly(s.TraceFieldID);
        if (!oneWrite) {
            command::emptyFieldInEveryTask(c, s.TraceFieldID);
            start.setField(s.TraceFieldID, mark);
            end.setField(s.TraceFieldID, mark);
        }
        where.step();
        // Whether a task lies after the start: CheckCR's answer, for every task
        // at once where the host can give it, by ID.
        const std::optional<host::TaskIdSet> after = redundant::CheckCRAll(c, start);
        // The tasks marked, by ID. The field was emptied in every task just now
        // (or is emptied with the marks) and only this walk writes the mark, so
        // these are the ones whose field equals it: the field of the others need
        // not be read, and where the host gives the reachable set at once, a
        // task the walk does not mark is never visited.
        const long startId = start.id();
        host::TaskIdSet marked(c.project().taskCount());
        marked.insert(startId);
        marked.insert(endID);
        // The marks go into the tasks once the walk has found them all, in the
        // order of their IDs: then the host meets the tasks one after the other
        // instead of all over the schedule. A failure on the way still leaves
        // the marks found so far written.
        auto writeMarks = [&] {
            if (oneWrite) {
                c.project().setFieldOfTasksOnly(marked, s.TraceFieldID, mark);
                return;
            }
            std::vector<long> found = marked.ids();
            std::erase_if(found, [&](long id) { return id == startId || id == endID; });
            c.project().setFieldOfTasks(found, s.TraceFieldID, mark);
        };
        // Where the reachable set is known: the tasks after the start not yet
        // marked, one bit each, so that the walk tests each predecessor once.
        std::optional<host::TaskIdSet> open = after;
        if (open) {
            open->erase(startId);
            open->erase(endID);
        }
        // The levels grow as needed: a level of a large schedule holds far more
        // than any fixed table would.
        std::vector<long> level{endID}, next, predecessors;
        std::vector<size_t> ends;
        where.step();
        try {
            while (!level.empty()) {
                next.clear();
                StatusText status(level.size());
                // A level's predecessors are read all at once, so that the host
                // can fetch the tasks ahead.
                c.project().predecessorIdsOfTasks(level, predecessors, ends);
                // Marked already (or the starting task itself), or not after the start.
                auto take = [&](long id) {
                    if (marked.contains(id)) return;
                    if (after ? !after->contains(id) : !redundant::CheckCR(c, start, c.task(id))) return;
                    marked.insert(id);
                    next.push_back(id);
                };
                if (after) {
                    // Nothing is asked of the host per task: the level's status
                    // texts are shown in turn, then its predecessors taken in
                    // one tight pass, in the same order as task by task.
                    for (size_t i = 0; i < level.size(); ++i) {
                        c.app.setStatusBar(status.of(i + 1));
                        c.ui.doEvents();
                    }
                    for (const long id : predecessors) {
                        if (!open->contains(id)) continue;
                        open->erase(id);
                        marked.insert(id);
                        next.push_back(id);
                    }
                } else {
                    for (size_t i = 0; i < level.size(); ++i) {
                        c.app.setStatusBar(status.of(i + 1));
                        c.ui.doEvents();
                        for (size_t k = i == 0 ? 0 : ends[i - 1]; k < ends[i]; ++k) take(predecessors[k]);
                    }
                }
                level.swap(next);
            }
        } catch (...) {
            writeMarks();
            throw;
        }
        writeMarks();
        where.step();
        c.app.filterEdit(kFilter, {s.TraceFieldName, "equals", mark, "And"});
        c.app.filterAddCriterion(kFilter, {"Summary", "equals", "No", "And"});
        where.step();
        c.app.filterApply(kFilter);
        where.step();
        c.app.sort("Start", true, "Finish", true, false, false);
        return true;
    } catch (...) {
        command::reportCurrentError(c, where, "TraceBetween");
        return false;
    }
}

void btnTraceBetween_Click(MainContext& c) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    bool prepared = false;
    try {
        if (!command::Verify_Trace_Field(c)) return;
        where.step();
        if (s.startID.empty() || s.endID.empty()) {
            c.ui.showMessage("You must enter a starting task ID and an ending task ID", false);
            s.startIDFocus = true;
            return;
        }
        where.step();
        const bool startOk = command::IsValidTaskID(c, s.startID);
        if (!startOk) c.ui.showMessage("Starting ID not found", false);
        const bool endOk = command::IsValidTaskID(c, s.endID);
        if (!endOk) c.ui.showMessage("Ending ID not found", false);
        if (!startOk || !endOk) return;
        where.step();
        c.app.setStatusBar("TraceBetween in progress");
        command::prepare(c);
        prepared = true;
        where.step();
        TraceBetween(c, host::vb::cLng(s.startID), host::vb::cLng(s.endID));
        where.step();
        command::end_prepare(c);
        prepared = false;  // only now: an end_prepare that failed is taken again below
        c.app.setStatusBar("");
        c.ui.showMessage("Process Complete", false);
    } catch (...) {
        command::reportCurrentError(c, where, "btnTraceBetween_Click");
        if (prepared) command::end_prepare_after_error(c, where, "btnTraceBetween_Click");
    }
}

}  // namespace nodrava::between
