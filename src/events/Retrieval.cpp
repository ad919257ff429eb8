#include "events/Retrieval.h"

#include "command/ListView.h"
#include "events/MilestoneRelease.h"
#include "host/DateText.h"
#include "host/Vb.h"

#include <vector>

namespace nodrava::events {

void btnRetrieve_Click(MainContext& c) {
    const command::MainState& s = c.state;
    if (s.EndingFieldName.empty()) {
        c.ui.showMessage("Please enter the trace field and the ending point field.", false);
        return;
    }
    if (!command::InGanttMode(c)) {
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

void GetFieldValues(MainContext& c, const std::string& fieldName, host::FieldId fieldID) {
    command::MainState& s = c.state;
    command::ErrorPlace where;
    bool prepared = false;
    bool filterSaved = false;  // only a filter read in this call is put back
    try {
        if (s.TraceFieldName.empty() || s.EndingFieldName.empty()) {
            c.ui.showMessage("Please enter the trace field and the ending point field.", false);
            return;
        }
        where.step();
        command::prepare(c);
        prepared = true;
        where.step();
        s.SavedFilterName = c.project().currentFilter();
        filterSaved = true;
        where.step();
        c.app.filterApply("All Tasks");
        where.step();
        c.app.sort("ID", true, {}, true, false);
        where.step();
        ShowAllTasks(c);
        where.step();
        c.app.filterEdit(kFilterName, {fieldName, "does not equal", ""});
        where.step();
        c.app.filterApply(kFilterName);
        where.step();
        if (!command::AreThereRecords(c)) {
            c.ui.showMessage("No values found", false);
        } else {
            where.step();
            c.app.sort("Finish", true, {}, true, false, false);
            where.step();
            c.app.selectSheet();
            const std::vector<host::HostTask*> selected = c.app.activeSelectionTasks();
            where.step();
            command::RowTable table;
            table.reserve(selected.size());
            where.step();
            for (host::HostTask* t : selected) {
                const long id = t->id();
                for (size_t j = s.lstView.size(); j >= 1; --j)
                    if (host::vb::val(s.lstView[j - 1].id) == static_cast<double>(id))
                        s.lstView.erase(s.lstView.begin() + static_cast<long>(j - 1));
                table.push_back({std::to_string(id), t->getField(fieldID), host::formatShortDate(t->finish())});
            }
            where.step();
            command::updateListView(c, table);
            where.step();
            s.tbCount = command::countText(s);
        }
        where.step();
        c.app.filterApply(s.SavedFilterName);
        where.step();
        c.app.sort("ID", true, {}, true, false);
        where.step();
        command::end_prepare(c);
    } catch (...) {
        command::reportCurrentError(c, where, "GetFieldValues");
        if (!prepared) return;
        // The view is put back also after an error; each step on its own. Before
        // the filter was read, the view has not been touched.
        if (filterSaved) {
            try {
                where.step();
                c.app.filterApply(s.SavedFilterName);
            } catch (...) {
                command::reportCurrentError(c, where, "GetFieldValues");
            }
            try {
                where.step();
                c.app.sort("ID", true, {}, true, false);
            } catch (...) {
                command::reportCurrentError(c, where, "GetFieldValues");
            }
        }
        command::end_prepare(c);
    }
}

}  // namespace nodrava::events
