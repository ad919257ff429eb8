#include "command/MainContext.h"

#include "host/ErrorDescription.h"
#include "host/HostError.h"
#include "host/Vb.h"

namespace nodrava::command {

using host::HostError;
using host::HostErrorCode::ObjectRequired;

host::HostProject& MainContext::project() {
    host::HostProject* p = app.activeProject();
    if (!p) throw HostError(ObjectRequired, "Object required");
    return *p;
}

host::HostTask& MainContext::task(long id) {
    host::HostTask* t = project().taskById(id);
    if (!t) throw HostError(ObjectRequired, "Object required");
    return *t;
}

void reportCurrentError(MainContext& c, const ErrorPlace& where, std::string_view procedure) {
    host::reportCurrentError(c.ui, std::to_string(where.line()), procedure, "frmMain");
}

void prepare(MainContext& c) {
    if (c.setWindowBusy) c.setWindowBusy(true);
    try {
        c.state.SavedCalculation = host::vb::cInt(static_cast<double>(c.app.calculation()));
        c.app.setCalculation(0);
    } catch (...) {
        // Not prepared: the callers then skip end_prepare, so the window must not stay disabled.
        if (c.setWindowBusy) c.setWindowBusy(false);
        throw;
    }
}

void end_prepare(MainContext& c) {
    c.app.setCalculation(c.state.SavedCalculation);
    c.app.setScreenUpdating(true);
    if (c.setWindowBusy) c.setWindowBusy(false);
}

bool InGanttMode(MainContext& c) {
    try {
        c.app.selectAll();
        return true;
    } catch (...) {
        return false;
    }
}

bool IsValidTaskID(MainContext& c, std::string_view text) {
    try {
        c.task(host::vb::cLng(text)).id();
        return true;
    } catch (...) {
        return false;
    }
}

bool AreThereRecords(MainContext& c) {
    try {
        c.app.selectSheet();
        (void)c.app.activeSelectionTasks().size();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace nodrava::command
