#pragma once
// What the system's routines show the user, without naming a window toolkit:
// the message window, the unexpected-error dialog, and a pass of pending window
// events. The windows implement it; batch runs and tests plug in their own.

#include <string>
#include <string_view>

namespace nodrava::host {

class Ui {
public:
    virtual ~Ui() = default;
    // A notice, modal until closed. wordWrap is false except for the trace-field
    // overflow notices.
    virtual void showMessage(std::string_view text, bool wordWrap) = 0;
    // The unexpected-error dialog: line ("NA" for faults the system found
    // itself), "number-description", procedure name, module name.
    virtual void reportError(std::string_view line, std::string_view description, std::string_view procedure,
                             std::string_view module) = 0;
    // Lets pending window events run once (a no-op without windows).
    virtual void doEvents() = 0;
};

}  // namespace nodrava::host
