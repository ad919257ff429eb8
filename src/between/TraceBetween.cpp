#include "between/TraceBetween.h"

#include "host/Vb.h"
#include "redundant/LinkCheck.h"
#include "trace/TraceList.h"
#include "trace/TraceRun.h"

#include <string>
#include <vector>

namespace nodrava::between {

namespace {

using host::HostTask;

constexpr const char* kFilter = "Filter_Nodrava";

}  // namespace

bool TraceBetween(MainContext& c, long startID, long endID) {
    trace::MainState& s = c.state;
    int line = 1;
    try {
        const std::string mark(kTraceMark);
        HostTask& start = c.task(startID);
        HostTask& end = c.task(endID);
        line = 2;
        if (start.summary() || end.summary()) {
            c.ui.showMessage("Tracing using summaray tasks is not allowed", false);
            return false;
        }
        line = 3;
        if (!redundant::CheckCR(c, start, end)) {
            c.ui.showMessage("The activities entered do not intersect", false);
            return false;
        }
        line = 4;
        trace::emptyFieldInEveryTask(c, s.TraceFieldID);
        start.setField(s.TraceFieldID, mark);
        end.setField(s.TraceFieldID, mark);
        line = 5;
        // The levels grow as needed: a level of a large schedule holds far more
        // than any fixed table would.
        std::vector<HostTask*> level{&end}, next;
        std::vector<HostTask*> predecessors;
        std::string scratch;
        line = 6;
        while (!level.empty()) {
            next.clear();
            const std::string count = std::to_string(level.size());
            for (size_t i = 0; i < level.size(); ++i) {
                c.app.setStatusBar("Processing " + std::to_string(i + 1) + " of " + count);
                c.ui.doEvents();
                level[i]->predecessorTasksInto(predecessors);
                for (HostTask* p : predecessors) {
                    // Marked already, or the starting task itself.
                    if (p->getFieldView(s.TraceFieldID, scratch) == mark) continue;
                    if (!redundant::CheckCR(c, start, *p)) continue;
                    p->setField(s.TraceFieldID, mark);
                    next.push_back(p);
                }
            }
            level.swap(next);
        }
        line = 7;
        c.app.filterEdit(kFilter, {s.TraceFieldName, "equals", mark, "And"});
        c.app.filterAddCriterion(kFilter, {"Summary", "equals", "No", "And"});
        line = 8;
        c.app.filterApply(kFilter);
        line = 9;
        c.app.sort("Start", true, "Finish", true, false, false);
        return true;
    } catch (...) {
        trace::reportCurrentError(c, line, "TraceBetween");
        return false;
    }
}

void btnTraceBetween_Click(MainContext& c) {
    trace::MainState& s = c.state;
    int line = 1;
    bool prepared = false;
    try {
        if (!trace::Verify_Trace_Field(c)) return;
        line = 2;
        if (s.startID.empty() || s.endID.empty()) {
            c.ui.showMessage("You must enter a starting task ID and an ending task ID", false);
            s.startIDFocus = true;
            return;
        }
        line = 3;
        const bool startOk = trace::IsValidTaskID(c, s.startID);
        if (!startOk) c.ui.showMessage("Starting ID not found", false);
        const bool endOk = trace::IsValidTaskID(c, s.endID);
        if (!endOk) c.ui.showMessage("Ending ID not found", false);
        if (!startOk || !endOk) return;
        line = 4;
        c.app.setStatusBar("TraceBetween in progress");
        trace::prepare(c);
        prepared = true;
        line = 5;
        TraceBetween(c, host::vb::cLng(s.startID), host::vb::cLng(s.endID));
        line = 6;
        prepared = false;
        trace::end_prepare(c);
        c.app.setStatusBar("");
        c.ui.showMessage("Process Complete", false);
    } catch (...) {
        trace::reportCurrentError(c, line, "btnTraceBetween_Click");
        // Never leave the host in manual calculation behind a disabled window.
        if (prepared) {
            try {
                trace::end_prepare(c);
            } catch (...) {
                trace::reportCurrentError(c, line, "btnTraceBetween_Click");
            }
        }
    }
}

}  // namespace nodrava::between
