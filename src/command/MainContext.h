#pragma once
// What every command of the main window works with: the host, the notices shown
// to the user and the window's fields. The window builds one per handler call;
// batch runs and tests build their own.

#include "command/ErrorPlace.h"
#include "command/MainState.h"
#include "host/Host.h"
#include "host/Ui.h"

#include <functional>
#include <string>
#include <string_view>

namespace nodrava::command {

struct MainContext {
    host::HostApplication& app;
    host::Ui& ui;
    MainState& state;
    // The window's share of prepare / end_prepare: hourglass on and itself
    // disabled (true), or back to normal (false). Empty without a window.
    std::function<void(bool busy)> setWindowBusy;

    // The active project; HostError 424 when no schedule is open.
    host::HostProject& project();
    // The task in row `id`; HostError 424 for a blank row (the host gives no task there).
    host::HostTask& task(long id);
};

// Inside a catch block: hands the current error to the error reporter with the
// line of the procedure's last step and the module "frmMain", as every trapped
// procedure of the main window does.
void reportCurrentError(MainContext& c, const ErrorPlace& where, std::string_view procedure);

// The quiet state a command runs in: calculation manual (the old mode kept in
// SavedCalculation), main window disabled, hourglass. end_prepare undoes it.
void prepare(MainContext& c);
void end_prepare(MainContext& c);
// In a trapped procedure's error path, after prepare: end_prepare once more
// (also when it was end_prepare that failed), reporting a failure of its own,
// so that no error leaves manual calculation behind a disabled window.
void end_prepare_after_error(MainContext& c, const ErrorPlace& where, std::string_view procedure);
// Whether the active view accepts a select-all of its rows (a Gantt view); never fails.
bool InGanttMode(MainContext& c);
// Whether the text names a task of the active project (never fails).
bool IsValidTaskID(MainContext& c, std::string_view text);
// Whether the active view shows any task row (never fails; selects all rows).
bool AreThereRecords(MainContext& c);

}  // namespace nodrava::command
