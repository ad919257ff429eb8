#include "shell/DialogKeys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace nodrava::shell {

namespace {

// Sees the keys the dialog's children leave unhandled, before the dialog does.
class DialogKeyFilter : public QObject {
public:
    explicit DialogKeyFilter(QDialog& window) : QObject(&window) { window.installEventFilter(this); }

    bool keepOpen = false;
    bool routeEnter = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (keepOpen && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) return true;
        // What reaches the window was left by its children: no default button takes it.
        return routeEnter && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    }
};

DialogKeyFilter& filterOf(QDialog& window) {
    for (QObject* child : window.children())
        if (auto* existing = dynamic_cast<DialogKeyFilter*>(child)) return *existing;
    return *new DialogKeyFilter(window);
}

}  // namespace

void keepOpenOnEscape(QDialog& window) { filterOf(window).keepOpen = true; }

void pressOnEnter(QDialog& window, std::vector<std::pair<QLineEdit*, QPushButton*>> routes) {
    DialogKeyFilter& filter = filterOf(window);
    filter.routeEnter = true;
    for (const auto& [box, button] : routes)
        // click() does nothing while the button is disabled.
        QObject::connect(box, &QLineEdit::returnPressed, button, &QPushButton::click);
}

}  // namespace nodrava::shell
