#pragma once
// The notices of a run through the main window's logic, as nodrava-cli shows
// them: each line prefixed with the command, the window's notices said in the
// command line's terms (the option that fixes them), trapped errors without
// procedure names or line numbers unless --verbose, and "Process Complete"
// kept back until the command has saved its result.

#include "cli/Messages.h"
#include "command/ConsoleUi.h"

#include <string>
#include <vector>

namespace nodrava::cli {

class BatchUi : public command::ConsoleUi {
public:
    BatchUi(host::HostApplication& app, const Messages& messages);

    void showMessage(std::string_view text, bool wordWrap) override;
    void reportError(std::string_view line, std::string_view description, std::string_view procedure,
                     std::string_view module) override;

    // The last notice, as the window wrote it.
    const std::string& last() const { return last_; }
    // Whether the run said "Process Complete".
    bool completed() const { return completed_; }
    // Every notice of the run but "Process Complete", in order, as the window wrote them.
    const std::vector<std::string>& notices() const { return notices_; }
    // A notice the command words itself, with what it knows: recorded, not shown.
    void wordsItself(std::string_view notice) { ownWords_.emplace_back(notice); }

    // The command line's words for a notice of the window; the notice itself when it has none.
    static std::string inUserTerms(std::string_view notice);
    // "1101-The field ... does not exist" without its number.
    static std::string withoutNumber(std::string_view description);

private:
    const Messages& messages_;
    std::string last_;
    std::vector<std::string> notices_;
    bool completed_ = false;
    std::vector<std::string> ownWords_;
};

}  // namespace nodrava::cli
