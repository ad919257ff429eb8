#include "hostapp/FileDialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace nodrava::hostapp {

void fitFileDialog(QFileDialog& dialog) {
    // The desktop's own dialog sizes itself; this is for the built-in one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    int wanted = 0;
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        const QFontMetrics fm(tree->font());
        // Wide enough for "1023.9 MiB", "Project XML document" and a full date with time.
        const int widths[] = {fm.horizontalAdvance(QStringLiteral("a-rather-long-schedule-name.xml")) + 40,
                              fm.horizontalAdvance(QStringLiteral("1023.9 MiB")) + 24,
                              fm.horizontalAdvance(QStringLiteral("XML Document File")) + 24,
                              fm.horizontalAdvance(QStringLiteral("31/12/2026 23:59")) + 24};
        for (int c = 0; c < header->count() && c < 4; ++c) {
            // The dialog restores the modes it saved last time, which may not let a section be sized.
            header->setSectionResizeMode(c, QHeaderView::Interactive);
            header->resizeSection(c, widths[c]);
            wanted += widths[c];
        }
        // The name takes what the window gives beyond the others.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // The sidebar of places and the frame beside the list.
    wanted += 240;
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    dialog.resize(std::min(std::max(wanted, 860), screen.width() - 40), std::min(560, screen.height() - 40));
}

namespace {

QString ask(QFileDialog& dialog) {
    fitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

QString askOpenPath(QWidget* parent, const QString& title, const QString& dir, const QString& filter) {
    QFileDialog dialog(parent, title, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return ask(dialog);
}

QString askSavePath(QWidget* parent, const QString& title, const QString& path, const QString& filter) {
    QFileDialog dialog(parent, title, path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    return ask(dialog);
}

}  // namespace nodrava::hostapp
