#pragma once
// The batch front end's commands. Each command lives in its own *Command.cpp and
// registers itself with a static CommandRegistration.

#include "cli/Output.h"

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::cli {

// Exit statuses, as command-line tools use them.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Thrown for a command line that does not fit; main prints it with the usage hint.
struct UsageError {
    std::string message;
};

struct Command {
    std::string name;      // "info"
    std::string synopsis;  // "info FILE"
    std::string summary;   // one line for --help
    std::string options;   // the command's options, one per line, for COMMAND --help
    // Arguments after the command name. Returns the exit status; writes results
    // to out and messages to err.
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

std::vector<Command>& commands();

// The arguments of a command that reads one schedule and, when withOutput,
// writes one: FILE, -o OUT or --in-place (see Output.h), and any of the
// command's own flags. Anything else that starts with '-' is an unknown
// option; a missing FILE or output is bad usage, and so is an output that is FILE.
struct FileArguments {
    std::string file;
    std::string output;              // the file to write: OUT, or FILE itself with --in-place
    OutputChoice choice;             // as given
    std::vector<std::string> flags;  // those of the allowed flags that were given
    bool has(std::string_view flag) const;
};
FileArguments fileArguments(const std::vector<std::string>& args, bool withOutput,
                            std::initializer_list<std::string_view> allowedFlags = {});

// Keeps what a command loaded until the process ends, for the system to take
// back at once: freeing a large schedule piece by piece costs more than many a
// command's own work. Held from a global, so it is not a leak.
void keepUntilExit(std::shared_ptr<void> object);
template <class T>
T& keptUntilExit(std::unique_ptr<T> object) {
    T& kept = *object;
    keepUntilExit(std::shared_ptr<void>(std::move(object)));
    return kept;
}

struct CommandRegistration {
    explicit CommandRegistration(Command command) { commands().push_back(std::move(command)); }
};

}  // namespace nodrava::cli
