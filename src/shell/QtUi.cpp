#include "shell/QtUi.h"

#include "shell/CoarseClock.h"
#include "shell/Global.h"

#include <QApplication>

namespace nodrava::shell {

void QtUi::showMessage(std::string_view text, bool wordWrap) { ShowMessage(text, wordWrap); }

void QtUi::reportError(std::string_view line, std::string_view description, std::string_view procedure,
                       std::string_view module) {
    ReportError(line, description, procedure, module);
}

void QtUi::doEvents() {
    // A walk lets events run once per task. Posted events (repaints, queued
    // calls) run at every pass; the window system is asked for new input once a
    // clock tick (a few milliseconds), since that poll costs more than a task,
    // and so would reading the precise clock at every pass.
    static std::int64_t polledMs = -1;
    if (CoarseClock::nowMs() == polledMs) {
        QCoreApplication::sendPostedEvents();
        return;
    }
    QApplication::processEvents();
    polledMs = CoarseClock::nowMs();
}

}  // namespace nodrava::shell
