#include "shell/QtUi.h"

#include "shell/Global.h"

#include <QApplication>
#include <QElapsedTimer>

namespace nodrava::shell {

void QtUi::showMessage(std::string_view text, bool wordWrap) { ShowMessage(text, wordWrap); }

void QtUi::reportError(std::string_view line, std::string_view description, std::string_view procedure,
                       std::string_view module) {
    ReportError(line, description, procedure, module);
}

void QtUi::doEvents() {
    // A walk lets events run once per task. Posted events (repaints, queued
    // calls) run at every pass; the window system is asked for new input at most
    // every 2 ms, since that poll costs more than a task.
    static QElapsedTimer polled;
    if (polled.isValid() && polled.elapsed() < 2) {
        QCoreApplication::sendPostedEvents();
        return;
    }
    QApplication::processEvents();
    polled.start();
}

}  // namespace nodrava::shell
