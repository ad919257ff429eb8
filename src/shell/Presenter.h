#pragma once
// Every modal window of the system is shown through one presenter. The default
// runs the window's own modal loop; a test installs its own to see each window
// as it opens (caption, texts, geometry, enabled controls) and to answer it.

#include <functional>

class QDialog;

namespace nodrava::shell {

// Windows that act when they become the active window: on their first showing
// and whenever a window they opened closes and they are in front again (not
// when it was opened by the activation itself).
class Activatable {
public:
    virtual ~Activatable() = default;
    virtual void Form_Activate() = 0;
};

using Presenter = std::function<void(QDialog& window)>;

// An empty presenter restores the default. Returns the one it replaced.
Presenter setPresenter(Presenter presenter);
// Shows the window modally through the presenter; returns when it has closed.
// Activation (see Activatable) is run for it first and for the window below it
// afterwards.
void present(QDialog& window);
// The windows being presented, outermost first (for tests and for activation).
int presentedDepth();

// Installs a presenter for one scope and puts the previous one back.
class ScopedPresenter {
public:
    explicit ScopedPresenter(Presenter presenter) : previous_(setPresenter(std::move(presenter))) {}
    ~ScopedPresenter() { setPresenter(std::move(previous_)); }
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

private:
    Presenter previous_;
};

}  // namespace nodrava::shell
