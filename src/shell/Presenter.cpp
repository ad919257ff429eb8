#include "shell/Presenter.h"

#include <QDialog>
#include <QPointer>

#include <vector>

namespace nodrava::shell {

namespace {
Presenter& current() {
    static Presenter presenter;
    return presenter;
}
std::vector<QPointer<QDialog>>& stack() {
    static std::vector<QPointer<QDialog>> windows;
    return windows;
}
// The window whose activation is running: what it opens must not activate it
// again on closing, or an activation that reports an error would loop.
QDialog* g_activating = nullptr;

void activate(QDialog* window) {
    auto* a = dynamic_cast<Activatable*>(window);
    if (!a) return;
    QDialog* outer = g_activating;
    g_activating = window;
    struct Restore {
        QDialog* outer;
        ~Restore() { g_activating = outer; }
    } restore{outer};
    a->Form_Activate();
}
}  // namespace

Presenter setPresenter(Presenter presenter) {
    Presenter previous = std::move(current());
    current() = std::move(presenter);
    return previous;
}

void present(QDialog& window) {
    window.setWindowModality(Qt::ApplicationModal);
    const bool fromActivation = !stack().empty() && g_activating && stack().back() == g_activating;
    stack().emplace_back(&window);
    struct Pop {
        bool reactivate;
        ~Pop() {
            stack().pop_back();
            if (reactivate && !stack().empty() && stack().back()) activate(stack().back());
        }
    } pop{!fromActivation};
    // Activation belongs to the first showing: a message it raises then has
    // its window behind it. (A presenter shows the window its own way.)
    if (!current()) window.show();
    activate(&window);
    // A copy: the presenter may install another one while it runs.
    Presenter presenter = current();
    if (presenter) presenter(window);
    else window.exec();
}

int presentedDepth() { return static_cast<int>(stack().size()); }

}  // namespace nodrava::shell
