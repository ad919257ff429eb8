#include "cli/RunSession.h"

namespace nodrava::cli {

bool RunSession::open(const std::string& file) {
    if (const std::string why = unreadableReason(file); !why.empty()) {
        msg.error("cannot open " + file + ": " + why);
        return false;
    }
    try {
        app.openFile(file);
        return true;
    } catch (const host::HostError& e) {
        msg.error(e.text());
        return false;
    }
}

bool RunSession::canSave(const std::string& target) {
    const std::string why = unwritableReason(target);
    if (why.empty()) return true;
    msg.error("cannot save " + target + ": " + why);
    return false;
}

bool RunSession::completed() {
    if (ui.errorCount() > 0 || !ui.completed()) {
        msg.error("the run did not complete; nothing saved");
        return false;
    }
    // A run that a trace field's limit stopped still says it is complete, as
    // the window does; but some rows were never traced.
    if (state.StopRun) {
        msg.error("the run stopped before every row was traced; nothing saved");
        return false;
    }
    return true;
}

bool RunSession::save(const std::string& file, const OutputChoice& output) {
    // The run's calculations are over: the save's document takes the room.
    app.releaseCalculation();
    try {
        writeOutput(file, output, [&](const std::string& path) { app.saveFile(path); });
        return true;
    } catch (const host::HostError& e) {
        msg.error(e.text());
    } catch (const std::runtime_error& e) {
        msg.error(e.what());
    }
    return false;
}

}  // namespace nodrava::cli
