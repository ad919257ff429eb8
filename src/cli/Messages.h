#pragma once
// How nodrava-cli words what it tells the user: every line starts with
// "nodrava-cli COMMAND:", counts agree with their nouns, and the window's
// internals (procedure names, line numbers) appear only with --verbose.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::cli {

// --verbose, taken by main before the command sees its arguments.
void setVerbose(bool on);
bool verbose();

// "nodrava-cli COMMAND: "
std::string messagePrefix(std::string_view command);

// Writes prefixed lines to one stream (stderr).
class Messages {
public:
    Messages(std::string command, std::ostream& err) : command_(std::move(command)), err_(err) {}
    void error(std::string_view text) const;
    void warning(std::string_view text) const;
    const std::string& command() const { return command_; }
    std::ostream& stream() const { return err_; }

private:
    std::string command_;
    std::ostream& err_;
};

// "1 task", "3 tasks"; many defaults to one + "s".
std::string plural(long long n, std::string_view one, std::string_view many = {});
// "ID 4", "IDs 4, 7, 9" or "IDs 4, 7, 9, 12, 15 and 3 more": the first few of a long list.
std::string firstIds(const std::vector<long>& ids, std::size_t shown = 5);

}  // namespace nodrava::cli
