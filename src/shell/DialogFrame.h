#pragma once
// The frame of a notice or question: a fixed size fitted to its text, its
// kind's icon, no minimise or maximise buttons, and wide enough that the
// window manager shows the whole title.

#include <QString>

class QDialog;
class QMessageBox;

namespace nodrava::shell {

// Pixels a title bar needs to show `title` whole beside its icon and close button.
int titleBarWidth(const QString& title);
// Only a title, a close button and the window menu; the size cannot change.
void fixDialogFrame(QDialog& dialog);
// A message box laid out to its text, at least as wide as its title.
void fitMessageBox(QMessageBox& box);

}  // namespace nodrava::shell
