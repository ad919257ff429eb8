#include "shell/Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace nodrava::shell {

namespace {
DesktopHooks& hooks() {
    static DesktopHooks h;
    return h;
}
}  // namespace

DesktopHooks setDesktopHooks(DesktopHooks h) {
    DesktopHooks previous = std::move(hooks());
    hooks() = std::move(h);
    return previous;
}

void openDocument(const QString& target) {
    if (hooks().open) return hooks().open(target);
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl(target);
    QDesktopServices::openUrl(url);
}

bool startProgram(const QString& program) {
    if (hooks().start) return hooks().start(program);
    return QProcess::startDetached(program, {});
}

void beep() {
    if (hooks().beep) return hooks().beep();
    QApplication::beep();
}

}  // namespace nodrava::shell
