// nodrava-cli compare FILE: recalculate in memory and say, per field, how many
// tasks come out as the file stored them.

#include "cli/Command.h"
#include "cli/Json.h"
#include "cli/Messages.h"
#include "schedule/Calendar.h"
#include "schedule/CpmCompare.h"
#include "schedule/ProjectFile.h"

#include <ostream>

namespace nodrava::cli {
namespace {

using namespace nodrava::schedule;

int compare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const FileArguments a = fileArguments(args, false, {"--json", "--check"});
    const Messages msg("compare", err);
    std::unique_ptr<ProjectFile> file;
    try {
        file = ProjectFile::load(a.file);
    } catch (const FileError& e) {
        msg.error(e.what());
        return kExitFailed;
    }
    for (const auto& w : file->warnings()) msg.warning(w);
    CompareResult r;
    try {
        r = recalculateAndCompare(file->project());
    } catch (const ScheduleError& e) {
        msg.error(e.what());
        return kExitFailed;
    }
    for (const auto& w : r.report.warnings) msg.warning(w);

    int compared = 0, differing = 0, fieldsDiffering = 0;
    for (const auto& f : r.fields) {
        compared += f.compared;
        differing += f.compared - f.matched;
        fieldsDiffering += f.compared != f.matched;
    }
    const bool same = differing == 0;
    // Tasks scheduled by hand keep the dates the planner typed: nothing to recompute.
    const std::string manualNote = r.manual == 0 ? std::string()
                                                 : plural(r.manual, "task") + " scheduled by hand " +
                                                       (r.manual == 1 ? "was" : "were") +
                                                       " left out: their dates are typed in, not calculated";

    if (a.has("--json")) {
        JsonWriter j(out);
        j.beginObject().member("file", a.file).member("tasksCompared", r.tasks).member("manualTasksSkipped", r.manual);
        j.member("valuesCompared", compared).member("valuesDiffering", differing).member("match", same);
        j.key("fields").beginArray();
        for (const auto& f : r.fields) {
            j.beginObject().member("field", f.field).member("compared", f.compared).member("matched", f.matched);
            j.key("differences").beginArray();
            for (const auto& d : f.differences) j.value(d);
            j.endArray().endObject();
        }
        j.endArray().endObject();
    } else {
        out << "Tasks compared: " << r.tasks << " (automatically scheduled, not blank, not the project summary)\n";
        if (!manualNote.empty()) out << "  " << manualNote << "\n";
        for (const auto& f : r.fields) {
            out << "  " << f.field << ": " << f.matched << " of " << f.compared << " match\n";
            for (const auto& d : f.differences) out << "    " << d << "\n";
        }
        if (compared == 0)
            out << "Summary: nothing to compare (the file stores no calculated dates or slack for these tasks)\n";
        else if (same) out << "Summary: all " << plural(compared, "value") << " match\n";
        else
            out << "Summary: " << differing << " of " << plural(compared, "value") << " differ, in "
                << plural(fieldsDiffering, "field") << "\n";
    }
    return a.has("--check") && !same ? kExitFailed : kExitOk;
}

const CommandRegistration registration{
    Command{"compare", "compare FILE [--check] [--json]",
            "recalculate a schedule in memory and compare dates and slack with the values the file stored",
            "  FILE                      a schedule saved as Project XML (.xml)\n"
            "  --check                   exit 1 when any value differs (0 when all match)\n"
            "  --json                    the same as one JSON object (dates in ISO 8601, slack in days)\n",
            compare}};

}  // namespace
}  // namespace nodrava::cli
