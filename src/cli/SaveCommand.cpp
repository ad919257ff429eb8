// nodrava-cli save FILE (-o OUT | --in-place): loads a schedule and saves it again.

#include "cli/Command.h"
#include "cli/Messages.h"
#include "schedule/ProjectFile.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::schedule;

int save(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const FileArguments a = fileArguments(args, true);
    const Messages msg("save", err);
    if (const std::string why = unwritableReason(a.output); !why.empty()) {
        msg.error("cannot save " + a.output + ": " + why);
        return kExitFailed;
    }
    try {
        ProjectFile* file = &keptUntilExit(ProjectFile::load(a.file));
        for (const auto& w : file->warnings()) msg.warning(w);
        writeOutput(a.file, a.choice, [&](const std::string& target) { file->save(target); });
    } catch (const std::runtime_error& e) {
        msg.error(e.what());
        return kExitFailed;
    }
    out << "Saved " << a.output;
    if (a.choice.inPlace) out << " (the previous file kept as " << backupPath(a.file) << ")";
    out << "\n";
    return kExitOk;
}

const CommandRegistration registration{
    Command{"save", "save FILE (-o OUT | --in-place)", "load a Project XML schedule and save it again",
            std::string("  FILE                      a schedule saved as Project XML (.xml)\n") + kOutputHelp +
                "\nOUT is replaced only once the whole file is written.\n",
            save}};

}  // namespace
}  // namespace nodrava::cli
