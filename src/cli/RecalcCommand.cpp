// nodrava-cli recalc FILE -o OUT: recalculate and save the computed dates,
// slack and critical flags as the file's own fields.

#include "cli/Command.h"
#include "schedule/Calendar.h"
#include "schedule/ProjectFile.h"
#include "schedule/Scheduler.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::schedule;

int recalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto [in, target] = fileArguments(args, true);
    try {
        auto file = ProjectFile::load(in);
        for (const auto& w : file->warnings()) err << "warning: " << w << "\n";
        Scheduler scheduler(file->project());
        const ScheduleReport r = scheduler.recalculate();
        for (const auto& w : r.warnings) err << "warning: " << w << "\n";
        file->save(target);
        const Project& p = file->project();
        out << "Recalculated " << in << ": project finish "
            << (p.finishDate ? formatIsoDateTime(*p.finishDate) : std::string("NA")) << ", saved as " << target << "\n";
    } catch (const FileError& e) {
        err << "nodrava-cli recalc: " << e.what() << "\n";
        return kExitFailed;
    } catch (const ScheduleError& e) {
        err << "nodrava-cli recalc: " << e.what() << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

const CommandRegistration registration{Command{
    "recalc",
    "recalc FILE -o OUT",
    "recalculate a schedule and save it with the computed dates, slack and critical flags",
    "  FILE     a schedule saved as Project XML (.xml)\n  -o OUT   where to save the recalculated schedule\n",
    recalc}};

}  // namespace
}  // namespace nodrava::cli
