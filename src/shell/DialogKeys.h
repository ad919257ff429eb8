#pragma once
// The keys of the system's windows that the window system would otherwise
// take: Escape, which closes any dialog, and Enter, which presses a dialog's
// default button from wherever the focus is.

#include <utility>
#include <vector>

class QDialog;
class QLineEdit;
class QPushButton;

namespace nodrava::shell {

// Escape leaves the window open: it closes through its own commands only.
void keepOpenOnEscape(QDialog& window);

// Enter in one of the boxes presses its button (when enabled); Enter anywhere
// else presses nothing, unless the focus is on a button, which Enter presses.
void pressOnEnter(QDialog& window, std::vector<std::pair<QLineEdit*, QPushButton*>> routes);

}  // namespace nodrava::shell
