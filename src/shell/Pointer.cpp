#include "shell/Pointer.h"

#include <QApplication>
#include <QCursor>

namespace nodrava::shell {

Qt::CursorShape mousePointer() {
    const QCursor* c = QApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

void setMousePointer(Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        return;
    }
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(QCursor(shape));
    else QApplication::setOverrideCursor(QCursor(shape));
}

}  // namespace nodrava::shell
