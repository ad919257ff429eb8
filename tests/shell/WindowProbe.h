#pragma once
// A presenter for tests: records every window as it opens and answers it with
// the handler given for its kind, or closes it.

#include "shell/Presenter.h"
#include "shell/Twips.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <functional>
#include <map>
#include <vector>

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace nodrava::testing {

struct SeenWindow {
    QString name;     // objectName
    QString caption;  // window title
    QString text;     // lblInfo of a message window, else empty
    shell::TwipsRect geometry;
    Qt::CursorShape pointer;
};

class WindowProbe {
public:
    using Answer = std::function<void(QDialog&)>;
    WindowProbe();
    ~WindowProbe();

    // How windows named `name` are answered; default: closed at once.
    void on(const QString& name, Answer answer) { answers_[name] = std::move(answer); }
    const std::vector<SeenWindow>& seen() const { return seen_; }
    std::vector<QString> names() const;
    std::vector<QString> messages() const;

private:
    std::map<QString, Answer> answers_;
    std::vector<SeenWindow> seen_;
    shell::ScopedPresenter presenter_;
};

// Runs the window's own modal loop (timers and all).
void runModal(QDialog& window);
// Presses a button by its object name.
void press(QDialog& window, const char* button);

}  // namespace nodrava::testing
