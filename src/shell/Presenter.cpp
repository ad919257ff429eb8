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
void activate(QDialog* window) {
    if (auto* a = dynamic_cast<Activatable*>(window)) a->Form_Activate();
}
}  // namespace

Presenter setPresenter(Presenter presenter) {
    Presenter previous = std::move(current());
    current() = std::move(presenter);
    return previous;
}

void present(QDialog& window) {
    window.setWindowModality(Qt::ApplicationModal);
    stack().emplace_back(&window);
    struct Pop {
        ~Pop() {
            stack().pop_back();
            if (!stack().empty() && stack().back()) activate(stack().back());
        }
    } pop;
    activate(&window);
    // A copy: the presenter may install another one while it runs.
    Presenter presenter = current();
    if (presenter)
        presenter(window);
    else
        window.exec();
}

int presentedDepth() { return static_cast<int>(stack().size()); }

}  // namespace nodrava::shell
