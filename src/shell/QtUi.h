#pragma once
// The user-facing notices of the command logic, shown in the system's windows.

#include "host/Ui.h"

namespace nodrava::shell {

class QtUi : public host::Ui {
public:
    void showMessage(std::string_view text, bool wordWrap) override;
    void reportError(std::string_view line, std::string_view description, std::string_view procedure,
                     std::string_view module) override;
    void doEvents() override;
};

}  // namespace nodrava::shell
