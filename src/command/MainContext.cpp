#include "command/MainContext.h"

#include "host/ErrorDescription.h"
#include "host/HostError.h"
#include "host/Vb.h"

#include <exception>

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
    // Every step is taken even when one fails, so the window never stays
    // disabled behind a host that refused one call; the first failure is passed on.
    std::exception_ptr first;
    try {
        c.app.setCalculation(c.state.SavedCalculation);
    } catch (...) {
        first = std::current_exception();
    }
    try {
        c.app.setScreenUpdating(true);
    } catch (...) {
        if (!first) first = std::current_exception();
    }
    if (c.setWindowBusy) c.setWindowBusy(false);
    if (first) std::rethrow_exception(first);
}

void end_prepare_after_error(MainContext& c, const ErrorPlace& where, std::string_view procedure) {
    try {
        end_prepare(c);
    } catch (...) {
        reportCurrentError(c, where, procedure);
    }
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
