#include "shell/QtUi.h"

#include "shell/Global.h"

#include <QApplication>

namespace nodrava::shell {

void QtUi::showMessage(std::string_view text, bool wordWrap) { ShowMessage(text, wordWrap); }

void QtUi::reportError(std::string_view line, std::string_view description, std::string_view procedure,
                       std::string_view module) {
    ReportError(line, description, procedure, module);
}

void QtUi::doEvents() { QApplication::processEvents(); }

}  // namespace nodrava::shell
