// nodrava-cli compare FILE: recalculate in memory and say, per field, how many
// tasks come out as the file stored them.

#include "cli/Command.h"
#include "schedule/Calendar.h"
#include "schedule/CpmCompare.h"
#include "schedule/ProjectFile.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::schedule;

int compare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string path = fileArguments(args, false).file;
    std::unique_ptr<ProjectFile> file;
    try {
        file = ProjectFile::load(path);
    } catch (const FileError& e) {
        err << "nodrava-cli compare: " << e.what() << "\n";
        return kExitFailed;
    }
    for (const auto& w : file->warnings()) err << "warning: " << w << "\n";
    CompareResult r;
    try {
        r = recalculateAndCompare(file->project());
    } catch (const ScheduleError& e) {
        err << "nodrava-cli compare: " << e.what() << "\n";
        return kExitFailed;
    }
    for (const auto& w : r.report.warnings) err << "warning: " << w << "\n";
    out << "Tasks compared: " << r.tasks << " (automatically scheduled, not blank, not the project summary)\n";
    for (const auto& f : r.fields) {
        out << "  " << f.field << ": " << f.matched << " of " << f.compared << " match\n";
        for (const auto& d : f.differences) out << "    " << d << "\n";
    }
    return kExitOk;
}

const CommandRegistration registration{Command{
    "compare",
    "compare FILE",
    "recalculate a schedule in memory and compare dates and slack with the values the file stored",
    "  FILE   a schedule saved as Project XML (.xml)\n",
    compare}};

}  // namespace
}  // namespace nodrava::cli
