// nodrava-cli recalc FILE (-o OUT | --in-place): recalculate and save the
// computed dates, slack and critical flags as the file's own fields.

#include "cli/Command.h"
#include "cli/Messages.h"
#include "schedule/Calendar.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::schedule;

int recalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const FileArguments a = fileArguments(args, true);
    const Messages msg("recalc", err);
    if (const std::string why = unwritableReason(a.output); !why.empty()) {
        msg.error("cannot save " + a.output + ": " + why);
        return kExitFailed;
    }
    try {
        auto file = ProjectFile::load(a.file);
        for (const auto& w : file->warnings()) msg.warning(w);
        Scheduler scheduler(file->project());
        const ScheduleReport r = scheduler.recalculate();
        for (const auto& w : r.warnings) msg.warning(w);
        writeOutput(a.file, a.choice, [&](const std::string& target) { file->save(target); });
        const Project& p = file->project();
        out << "Recalculated " << a.file << ": project finish "
            << (p.finishDate ? formatIsoDateTime(*p.finishDate) : std::string("NA")) << ", saved as " << a.output;
        if (a.choice.inPlace) out << " (the previous file kept as " << backupPath(a.file) << ")";
        out << "\n";
    } catch (const std::runtime_error& e) {  // FileError, ScheduleError, a backup that failed
        msg.error(e.what());
        return kExitFailed;
    }
    return kExitOk;
}

const CommandRegistration registration{
    Command{"recalc", "recalc FILE (-o OUT | --in-place)",
            "recalculate a schedule and save it with the computed dates, slack and critical flags",
            std::string("  FILE                      a schedule saved as Project XML (.xml)\n") + kOutputHelp, recalc}};

}  // namespace
}  // namespace nodrava::cli
