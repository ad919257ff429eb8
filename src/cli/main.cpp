// nodrava-cli: the batch front end.

#include "cli/Command.h"
#include "cli/Messages.h"
#include "cli/Settings.h"
#include "host/ShownText.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <new>

namespace nodrava::cli {

std::vector<Command>& commands() {
    static std::vector<Command> all;
    return all;
}

bool FileArguments::has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

void keepUntilExit(std::shared_ptr<void> object) {
    static auto* kept = new std::vector<std::shared_ptr<void>>;  // never destroyed, by design
    kept->push_back(std::move(object));
}

FileArguments fileArguments(const std::vector<std::string>& args, bool withOutput,
                            std::initializer_list<std::string_view> allowedFlags) {
    FileArguments r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (withOutput && takeOutputOption(args, i, r.choice)) continue;
        if (std::find(allowedFlags.begin(), allowedFlags.end(), a) != allowedFlags.end()) {
            if (!r.has(a)) r.flags.push_back(a);
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError{"unknown option '" + a + "' (see --help)"};
        } else if (r.file.empty()) {
            r.file = a;
        } else {
            throw UsageError{"one schedule at a time: '" + r.file + "' and '" + a + "' were both given"};
        }
    }
    if (r.file.empty()) throw UsageError{"no schedule given: name the Project XML file to read (FILE)"};
    if (withOutput) r.output = checkedOutput(r.file, r.choice);
    return r;
}

namespace {

void printHelp(std::ostream& out) {
    out << "Usage: nodrava-cli COMMAND [ARGS...]\n\n"
           "Reads the logic of a project schedule saved as Project XML.\n\nCommands:\n";
    auto sorted = commands();
    std::sort(sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const auto& c : sorted) {
        std::string head = "  " + c.synopsis;
        if (head.size() < 34) head.resize(34, ' ');
        else head += "\n" + std::string(34, ' ');
        out << head << c.summary << "\n";
    }
    out << "\nRun 'nodrava-cli COMMAND --help' for the options of one command.\n"
           "Exit status: 0 done, 1 the run failed (nothing saved), 2 bad usage.\n";
}

}  // namespace
}  // namespace nodrava::cli

int main(int argc, char** argv) {
    using namespace nodrava::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printHelp(std::cerr);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(std::cout);
        return kExitOk;
    }
    const auto& all = commands();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Command& c) { return c.name == args[0]; });
    if (it == all.end()) {
        std::cerr << "nodrava-cli: unknown command '" << args[0] << "'\n"
                  << "Run 'nodrava-cli --help' for the list of commands.\n";
        return kExitUsage;
    }
    // --verbose belongs to every command: it adds the window's procedure names
    // and line numbers to the messages of a failed run.
    std::vector<std::string> rest;
    for (auto a = args.begin() + 1; a != args.end(); ++a) {
        if (*a == "--verbose") setVerbose(true);
        else rest.push_back(*a);
    }
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        std::cout << "Usage: nodrava-cli " << it->synopsis << "\n" << it->summary << "\n";
        std::cout << "\nOptions:\n" << it->options;
        std::cout << "\nEvery command takes --verbose: error messages then also name the failing procedure\n"
                     "and line. Exit status: 0 done, 1 the run failed (nothing saved), 2 bad usage.\n";
        return kExitOk;
    }
    reportSettingsErrorsAs(it->name);
    try {
        return it->run(rest, std::cout, std::cerr);
    } catch (const UsageError& e) {
        std::cerr << messagePrefix(it->name) << nodrava::host::escapedText(e.message) << "\n"
                  << "Usage: nodrava-cli " << it->synopsis << "\n";
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        std::cerr << messagePrefix(it->name) << "not enough memory to finish; nothing was saved\n";
        return kExitFailed;
    } catch (const std::exception& e) {
        std::cerr << messagePrefix(it->name) << nodrava::host::escapedText(e.what()) << "\n";
        return kExitFailed;
    }
}
