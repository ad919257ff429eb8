#include "shell/DialogFrame.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace nodrava::shell {

int titleBarWidth(const QString& title) {
    // Window managers draw titles in a bold face of about the application's size.
    QFont font = QApplication::font();
    font.setBold(true);
    // The icon, the close button and the margins around them.
    constexpr int kDecoration = 110;
    return QFontMetrics(font).horizontalAdvance(title) + kDecoration;
}

void fixDialogFrame(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    dialog.setSizeGripEnabled(false);
}

void fitMessageBox(QMessageBox& box) {
    fixDialogFrame(box);
    box.setSizeGripEnabled(false);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // A spanning row as wide as the title: the box cannot be narrower.
        grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (box.layout()) box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    box.adjustSize();
}

}  // namespace nodrava::shell
