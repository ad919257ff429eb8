#pragma once
// The notices of a batch run: messages and error reports as lines on a stream
// (stderr), and, when that stream is a terminal, a progress bar drawn from the
// host's status text while the routines let events run.

#include "host/Host.h"
#include "host/Ui.h"

#include <chrono>
#include <iosfwd>
#include <string>

namespace nodrava::command {

class ConsoleUi : public host::Ui {
public:
    ConsoleUi(host::HostApplication& app, std::ostream& err, bool terminal);
    ~ConsoleUi() override;

    void showMessage(std::string_view text, bool wordWrap) override;
    void reportError(std::string_view line, std::string_view description, std::string_view procedure,
                     std::string_view module) override;
    void doEvents() override;

    int errorCount() const { return errors_; }

    // Share of the run done, 0..1, read from a per-task status text such as
    // "Trace back item 2 of 5 (3:17)"; negative when the text tells none.
    static double progressOf(std::string_view status);

protected:
    // For a subclass that words error reports its own way.
    void countError() { ++errors_; }

private:
    void clearBar();

    host::HostApplication& app_;
    std::ostream& err_;
    bool terminal_;
    bool barShown_ = false;
    int errors_ = 0;
    std::chrono::steady_clock::time_point nextDraw_{};
};

}  // namespace nodrava::command
