#pragma once
// One run of the main window's logic from the command line: the built-in host
// with the schedule open, the batch notices, the window's state and the
// context the routines take; and the save of the result by the output rule.

#include "cli/BatchUi.h"
#include "cli/Command.h"
#include "cli/Messages.h"
#include "cli/Output.h"
#include "command/MainContext.h"
#include "command/MainState.h"
#include "host/BuiltinHost.h"

#include <iosfwd>
#include <string>

namespace nodrava::cli {

struct RunSession {
    RunSession(const std::string& command, std::ostream& err) : msg(command, err), ui(app, msg) {}
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // False, after saying why (the system's reason), when FILE cannot be opened as a schedule.
    bool open(const std::string& file);
    // Checks before the work that the output's folder takes a new file; false after saying why.
    bool canSave(const std::string& target);
    // Whether the run went through: no error reported, "Process Complete" said,
    // no row left untraced. Says what went wrong otherwise ("nothing saved").
    bool completed();
    // Saves the open schedule to -o OUT, or over FILE keeping FILE.bak; false after saying why.
    bool save(const std::string& file, const OutputChoice& output);

    Messages msg;
    // The schedule stays for the system to free at exit.
    host::BuiltinApplication& app = keptUntilExit(std::make_unique<host::BuiltinApplication>());
    BatchUi ui;
    command::MainState state;
    command::MainContext ctx{app, ui, state, {}};
};

}  // namespace nodrava::cli
