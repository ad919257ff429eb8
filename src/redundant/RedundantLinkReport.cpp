#include "redundant/RedundantLinkReport.h"

#include "redundant/LinkCheck.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nodrava::redundant {

namespace {

// "Evaluating 12 of 340 (2:3,1:3)": the task, then the pair of predecessors.
void pairStatus(std::string& text, const std::string& taskPart, std::int32_t a, std::int32_t n, std::int32_t b) {
    text = taskPart;
    text += " (";
    text += std::to_string(a);
    text += ':';
    text += std::to_string(n);
    text += ',';
    text += std::to_string(b);
    text += ':';
    text += std::to_string(n);
    text += ')';
}

// Passes the notices on and counts the error reports, so that the walk knows
// when a link check has found the schedule damaged.
class CountingUi : public host::Ui {
public:
    explicit CountingUi(host::Ui& inner) : inner_(inner) {}
    void showMessage(std::string_view text, bool wordWrap) override { inner_.showMessage(text, wordWrap); }
    void reportError(std::string_view line, std::string_view description, std::string_view procedure,
                     std::string_view module) override {
        ++errors;
        inner_.reportError(line, description, procedure, module);
    }
    void doEvents() override { inner_.doEvents(); }
    int errors = 0;

private:
    host::Ui& inner_;
};

}  // namespace

void RedundantLinkReport(MainContext& c, bool& limited, const RedundantLinkRun& run) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    bool prepared = false;
    try {
        if (!run.verifyTraceField || !run.verifyTraceField(c)) return;
        where.step();
        command::prepare(c);
        prepared = true;
        s.RedundantLinkCount = 0;
        where.step();
        // 32-bit counters and a table that grows: a full run finishes on any
        // schedule, however many tasks and links it finds.
        host::HostProject& project = c.project();
        const std::int32_t N = static_cast<std::int32_t>(project.taskCount());
        s.RedundantLinkTable.clear();
        const std::int32_t predThresh = s.RLRPredThresh;
        const std::int32_t countThresh = s.RLRCountThresh;

        where.step();
        std::int32_t i = 0;
        std::vector<host::HostTask*> outer, inner;
        std::string taskPart, status;
        bool stop = false;
        // The link checks report a schedule they left damaged ("Close this
        // project file without saving"): the walk then ends, as a trace run
        // ends after its row, instead of trying and removing more links on it.
        CountingUi checkUi(c.ui);
        MainContext checks{c.app, checkUi, c.state, c.setWindowBusy};
        for (host::HostTask* t : project.tasks()) {
            if (stop) break;
            ++i;
            taskPart = "Evaluating " + std::to_string(i) + " of " + std::to_string(N);
            c.app.setStatusBar(taskPart);
            if (!t || t->actualStart()) continue;
            where.step();
            t->predecessorTasksInto(outer);
            std::int32_t n = static_cast<std::int32_t>(outer.size());
            if (n <= 1) continue;
            if (limited && n > predThresh) n = predThresh;
            std::int32_t a = 0;
            for (host::HostTask* A : outer) {
                ++a;
                if (limited && a > predThresh) break;
                where.step();
                const long aUid = A->uniqueId();
                // Afresh for every A: a predecessor whose link this run removed
                // no longer serves as B.
                t->predecessorTasksInto(inner);
                std::int32_t b = 0;
                for (host::HostTask* B : inner) {
                    ++b;
                    if (limited && b > predThresh) break;
                    pairStatus(status, taskPart, a, n, b);
                    c.app.setStatusBar(status);
                    c.ui.doEvents();
                    if (B->uniqueId() == aUid) continue;
                    where.step();
                    const bool reaches = CheckCR(checks, *A, *B);
                    if (checkUi.errors > 0) {
                        stop = true;
                        break;
                    }
                    if (!reaches) continue;
                    where.step();
                    command::RedundantLink row;
                    row.fromId = A->id();
                    row.fromUid = aUid;
                    row.fromName = A->name();
                    row.toId = t->id();
                    row.toUid = t->uniqueId();
                    row.toName = t->name();
                    s.RedundantLinkTable.push_back(std::move(row));
                    ++s.RedundantLinkCount;
                    where.step();
                    if (s.RemoveLinksChecked) s.RedundantLinkTable.back().removed = RemoveLink(checks, *A, *t);
                    where.step();
                    if (checkUi.errors > 0) stop = true;
                    if (limited && s.RedundantLinkCount == countThresh) stop = true;
                    // One row per link A->T: the next A.
                    break;
                }
                if (stop) break;
            }
        }

        where.step();
        if (s.RedundantLinkCount != 0) Output_To_Excel(c, run.workbook);
        else c.ui.showMessage("No redundant links indetified", false);
        where.step();
        command::end_prepare(c);
        prepared = false;
        c.app.setStatusBar("");
        c.ui.showMessage("Process Complete", false);
    } catch (...) {
        command::reportCurrentError(c, where, "RedundantLinkReport");
        if (prepared) command::end_prepare_after_error(c, where, "RedundantLinkReport");
    }
}

}  // namespace nodrava::redundant
