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
    // A box fitted to a long list would outgrow the screen and hide its buttons:
    // the first lines show, the whole text is under Show Details.
    constexpr int kMaxLines = 20;
    const QStringList lines = box.text().split('\n');
    if (lines.size() > kMaxLines && box.detailedText().isEmpty()) {
        box.setDetailedText(box.text());
        box.setText(lines.mid(0, kMaxLines).join('\n') + QStringLiteral("\n\n") +
                    QApplication::translate("DialogFrame", "... and %1 more lines (Show Details...).")
                        .arg(lines.size() - kMaxLines));
    }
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
