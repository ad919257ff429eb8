// nodrava-cli: the batch front end.

#include "cli/Command.h"
#include "schedule/ShownText.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <new>

namespace nodrava::cli {

std::vector<Command>& commands() {
    static std::vector<Command> all;
    return all;
}

FileArguments fileArguments(const std::vector<std::string>& args, bool withOutput) {
    FileArguments r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (withOutput && (a == "-o" || a == "--output")) {
            if (i + 1 == args.size()) throw UsageError{a + " needs a file name"};
            r.output = args[++i];
        } else if (withOutput && a.rfind("--output=", 0) == 0) {
            r.output = a.substr(9);
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError{"unknown option '" + a + "'"};
        } else if (r.file.empty()) {
            r.file = a;
        } else {
            throw UsageError{"expected one FILE"};
        }
    }
    if (r.file.empty()) throw UsageError{"expected FILE"};
    if (withOutput && r.output.empty()) throw UsageError{"expected -o OUT"};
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
    out << "\nRun 'nodrava-cli COMMAND --help' for the options of one command.\n";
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
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        std::cout << "Usage: nodrava-cli " << it->synopsis << "\n" << it->summary << "\n";
        if (!it->options.empty()) std::cout << "\nOptions:\n" << it->options;
        return kExitOk;
    }
    try {
        return it->run(rest, std::cout, std::cerr);
    } catch (const UsageError& e) {
        std::cerr << "nodrava-cli " << it->name << ": " << e.message << "\n"
                  << "Usage: nodrava-cli " << it->synopsis << "\n";
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        std::cerr << "nodrava-cli " << it->name << ": not enough memory to finish; nothing was saved\n";
        return kExitFailed;
    } catch (const std::exception& e) {
        std::cerr << "nodrava-cli " << it->name << ": " << nodrava::schedule::escapedText(e.what()) << "\n";
        return kExitFailed;
    }
}
