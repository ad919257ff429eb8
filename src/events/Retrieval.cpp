#include "events/Retrieval.h"

#include "events/MilestoneRelease.h"
#include "host/Vb.h"
#include "schedule/DateText.h"
#include "trace/TraceList.h"

#include <vector>

namespace nodrava::events {

void btnRetrieve_Click(MainContext& c) {
    const trace::MainState& s = c.state;
    if (s.EndingFieldName.empty()) {
        c.ui.showMessage("Please enter the trace field and the ending point field.", false);
        return;
    }
    if (!trace::InGanttMode(c)) {
        c.ui.showMessage("This function can only be used while in a Gantt view", false);
        return;
    }
    const std::string name = s.EndingFieldName;
    GetFieldValues(c, name, c.app.fieldNameToFieldConstant(name, 0));
}

void ShowAllTasks(MainContext& c) {
    try {
        c.app.outlineShowAllTasks();
    } catch (...) {
        // Expanding is a courtesy: a view that cannot expand still filters.
    }
}

void GetFieldValues(MainContext& c, const std::string& fieldName, schedule::FieldId fieldID) {
    trace::MainState& s = c.state;
    int line = 1;
    bool prepared = false;
    try {
        if (s.TraceFieldName.empty() || s.EndingFieldName.empty()) {
            c.ui.showMessage("Please enter the trace field and the ending point field.", false);
            return;
        }
        line = 2;
        trace::prepare(c);
        prepared = true;
        line = 3;
        s.SavedFilterName = c.project().currentFilter();
        line = 4;
        c.app.filterApply("All Tasks");
        line = 5;
        c.app.sort("ID", true, {}, true, false);
        line = 6;
        ShowAllTasks(c);
        line = 7;
        c.app.filterEdit(kFilterName, {fieldName, "does not equal", ""});
        line = 8;
        c.app.filterApply(kFilterName);
        line = 9;
        if (!trace::AreThereRecords(c)) {
            c.ui.showMessage("No values found", false);
        } else {
            line = 10;
            c.app.sort("Finish", true, {}, true, false, false);
            line = 11;
            c.app.selectSheet();
            const std::vector<host::HostTask*> selected = c.app.activeSelectionTasks();
            line = 12;
            trace::RowTable table;
            table.reserve(selected.size());
            line = 13;
            for (host::HostTask* t : selected) {
                const long id = t->id();
                for (size_t j = s.lstView.size(); j >= 1; --j)
                    if (host::vb::val(s.lstView[j - 1].id) == static_cast<double>(id))
                        s.lstView.erase(s.lstView.begin() + static_cast<long>(j - 1));
                table.push_back({std::to_string(id), t->getField(fieldID), schedule::formatShortDate(t->finish())});
            }
            line = 14;
            trace::updateListView(c, table);
            line = 15;
            s.tbCount = trace::countText(s);
        }
        line = 17;
        c.app.filterApply(s.SavedFilterName);
        line = 18;
        c.app.sort("ID", true, {}, true, false);
        line = 19;
        trace::end_prepare(c);
    } catch (...) {
        trace::reportCurrentError(c, line, "GetFieldValues");
        if (!prepared) return;
        // The view is put back also after an error; each step on its own.
        try {
            c.app.filterApply(s.SavedFilterName);
        } catch (...) {
            trace::reportCurrentError(c, 17, "GetFieldValues");
        }
        try {
            c.app.sort("ID", true, {}, true, false);
        } catch (...) {
            trace::reportCurrentError(c, 18, "GetFieldValues");
        }
        trace::end_prepare(c);
    }
}

}  // namespace nodrava::events
