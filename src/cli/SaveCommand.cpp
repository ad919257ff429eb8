// nodrava-cli save FILE -o OUT: loads a schedule and saves it again.

#include "cli/Command.h"
#include "schedule/ProjectFile.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::schedule;

int save(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto [input, output] = fileArguments(args, true);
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
