#include "between/TraceBetween.h"

#include "command/TraceField.h"
#include "host/Vb.h"
#include "redundant/LinkCheck.h"

#include <charconv>
#include <string>
#include <vector>

namespace nodrava::between {

namespace {

using host::HostTask;

constexpr const char* kFilter = "Filter_Nodrava";

// "Processing 3 of 7", into one buffer that every task of a walk reuses.
void statusText(std::string& out, size_t i, const std::string& count) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    out.assign("Processing ");
    out.append(digits, end);
    out.append(" of ");
    out.append(count);
}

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
        command::emptyFieldInEveryTask(c, s.TraceFieldID);
        start.setField(s.TraceFieldID, mark);
        end.setField(s.TraceFieldID, mark);
        where.step();
        // The levels grow as needed: a level of a large schedule holds far more
        // than any fixed table would.
        const auto rows = static_cast<size_t>(c.project().taskCount()) + 1;
        // Whether a task lies after the start: CheckCR's answer, for every
        // task at once where the host can give it.
        std::vector<char> after;
        if (const auto all = redundant::CheckCRAll(c, start)) {
            after.assign(rows, 0);
            for (HostTask* t : *all) after[static_cast<size_t>(t->id())] = 1;
        }
        // The tasks this walk has marked, by ID. The field was emptied in every
        // task, so they are the ones that hold the mark; only the others need
        // their field read.
        std::vector<char> marked(rows, 0);
        // A negative ID wraps past every index.
        auto holds = [](const std::vector<char>& set, long id) {
            return static_cast<size_t>(id) < set.size() && set[static_cast<size_t>(id)];
        };
        auto noteMarked = [&](long id) {
            if (static_cast<size_t>(id) < rows) marked[static_cast<size_t>(id)] = 1;
        };
        noteMarked(start.id());
        noteMarked(end.id());
        std::vector<HostTask*> level{&end}, next;
        std::vector<HostTask*> predecessors;
        std::string scratch, status;
        where.step();
        while (!level.empty()) {
            next.clear();
            const std::string count = std::to_string(level.size());
            for (size_t i = 0; i < level.size(); ++i) {
                statusText(status, i + 1, count);
                c.app.setStatusBar(status);
                c.ui.doEvents();
                level[i]->predecessorTasksInto(predecessors);
                for (HostTask* p : predecessors) {
                    const long id = p->id();
                    if (holds(marked, id)) continue;
                    // One the start does not reach is skipped whatever its field holds.
                    if (!after.empty() && !holds(after, id)) continue;
                    // Marked already, or the starting task itself.
                    if (p->getFieldView(s.TraceFieldID, scratch) == mark) continue;
                    if (after.empty() && !redundant::CheckCR(c, start, *p)) continue;
                    p->setField(s.TraceFieldID, mark);
                    noteMarked(id);
                    next.push_back(p);
                }
            }
            level.swap(next);
        }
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
