#pragma once
// The Open and Save As dialogs of the host window, sized so that the file
// list shows its name, size, type and date columns whole.

#include <QString>

class QFileDialog;
class QWidget;

namespace nodrava::hostapp {

// "" when the planner cancels.
QString askOpenPath(QWidget* parent, const QString& title, const QString& dir, const QString& filter);
QString askSavePath(QWidget* parent, const QString& title, const QString& path, const QString& filter);

// Detail view, columns fitted to their contents and the window wide enough for them.
void fitFileDialog(QFileDialog& dialog);

}  // namespace nodrava::hostapp
