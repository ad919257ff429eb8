// nodrava-cli save FILE -o OUT: loads a schedule and saves it again.

#include "cli/Command.h"
#include "schedule/ProjectFile.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::schedule;

int save(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string input, output;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output") {
            if (i + 1 == args.size()) throw UsageError{a + " needs a file name"};
            output = args[++i];
        } else if (a.rfind("--output=", 0) == 0) {
            output = a.substr(9);
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError{"unknown option '" + a + "'"};
        } else if (input.empty()) {
            input = a;
        } else {
            throw UsageError{"expected one FILE"};
        }
    }
    if (input.empty()) throw UsageError{"expected FILE"};
    if (output.empty()) throw UsageError{"expected -o OUT"};
    try {
        auto file = ProjectFile::load(input);
        for (const auto& w : file->warnings()) err << "warning: " << w << "\n";
        file->save(output);
    } catch (const FileError& e) {
        err << "nodrava-cli save: " << e.what() << "\n";
        return kExitFailed;
    }
    out << "Saved " << output << "\n";
    return kExitOk;
}

const CommandRegistration registration{Command{
    "save",
    "save FILE -o OUT",
    "load a Project XML schedule and save it again as OUT",
    "  FILE                a schedule saved as Project XML (.xml)\n"
    "  -o, --output OUT    where to save; OUT is replaced only once the whole file is written\n",
    save}};

}  // namespace
}  // namespace nodrava::cli
