// nodrava-cli redundant: the redundant link report without windows. Lists every
// link that another path already implies, writes the report workbook, and with
// --remove takes out each one whose removal moves no date, saving the result
// only to -o OUT or over FILE with --in-place (keeping FILE.bak).

#include "cli/Command.h"
#include "cli/Messages.h"
#include "cli/RunSession.h"
#include "cli/Settings.h"
#include "command/TraceField.h"
#include "profiles/ProfileData.h"
#include "redundant/RedundantLinkReport.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>

namespace nodrava::cli {
namespace {

const char* const kName = "redundant";

struct Options {
    std::string file;
    bool limited = false;
    bool modeGiven = false;
    bool remove = false;
    std::optional<std::string> profile;
    std::optional<std::string> traceField;
    std::string report;
    OutputChoice output;
};

Options parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (takeOutputOption(args, i, o.output)) continue;
        if (a == "--full" || a == "--limited") {
            const bool limited = a == "--limited";
            if (o.modeGiven && o.limited != limited) throw UsageError{"--full and --limited exclude each other"};
            o.limited = limited;
            o.modeGiven = true;
        } else if (a == "--remove") o.remove = true;
        else if (a == "--profile") o.profile = value();
        else if (a == "--trace-field") o.traceField = value();
        else if (a == "--report") o.report = value();
        else if (!a.empty() && a[0] == '-') throw UsageError{"unknown option '" + a + "' (see --help)"};
        else if (o.file.empty()) o.file = a;
        else throw UsageError{"one schedule at a time: '" + o.file + "' and '" + a + "' were both given"};
    }
    if (o.file.empty()) throw UsageError{"no schedule given: name the Project XML file to read (FILE)"};
    const bool writes = !o.output.output.empty() || o.output.inPlace;
    if (!o.remove && writes) throw UsageError{"only --remove changes the schedule; -o and --in-place need it"};
    if (writes) checkedOutput(o.file, o.output);
    if (!o.report.empty() && sameFile(o.report, o.file))
        throw UsageError{"--report names the schedule itself; name another file for the workbook"};
    if (!o.report.empty() && !o.output.output.empty() && sameFile(o.report, o.output.output))
        throw UsageError{"--report and -o name the same file; the workbook and the schedule need one each"};
    return o;
}

bool isTextField(const std::string& name) {
    if (name.size() < 5) return false;
    std::string head = name.substr(0, 4);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return head == "text";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args);
    RunSession s(kName, err);
    command::MainState& state = s.state;

    // The thresholds and the trace field of the profile named, or of the
    // default profile as the window starts with it; --trace-field wins.
    if (!o.profile) seedSettings();
    const profiles::ProfileData profile = o.profile ? loadNamedProfile(*o.profile) : profiles::ProfileData();
    state.TraceFieldName = o.traceField ? *o.traceField : profile.cbTraceField();
    state.RLRPredThresh = profile.iRLRPredThresh();
    state.RLRCountThresh = profile.iRLRCountThresh();
    state.RemoveLinksChecked = o.remove;
    if (!isTextField(state.TraceFieldName))
        throw UsageError{state.TraceFieldName.empty()
                             ? std::string("no trace field is set: give --trace-field Text1..Text30, or --profile NAME")
                             : "the trace field must be a text field (Text1..Text30), not '" + state.TraceFieldName +
                                   "': give another with --trace-field"};

    const bool writes = o.remove && (!o.output.output.empty() || o.output.inPlace);
    const std::string target = o.output.inPlace ? o.file : o.output.output;
    if ((writes && !s.canSave(target)) || (!o.report.empty() && !s.canSave(o.report)) || !s.open(o.file))
        return kExitFailed;

    std::optional<std::string> written;
    redundant::RedundantLinkRun steps;
    steps.verifyTraceField = command::Verify_Trace_Field;
    steps.workbook.path = o.report;
    steps.workbook.open = [&](const std::string& file) { written = file; };
    bool limited = o.limited;
    redundant::RedundantLinkReport(s.ctx, limited, steps);
    if (!s.completed()) return kExitFailed;

    // The table as text, in the workbook's order.
    std::vector<command::RedundantLink> rows = state.RedundantLinkTable;
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
        return x.fromId != y.fromId ? x.fromId < y.fromId : x.toId < y.toId;
    });
    if (!rows.empty()) {
        out << "From ID\tFrom UID\tFrom Name\tTo ID\tTo UID\tTo Name" << (o.remove ? "\tLink Removed" : "") << "\n";
        for (const auto& r : rows) {
            out << r.fromId << '\t' << r.fromUid << '\t' << r.fromName << '\t' << r.toId << '\t' << r.toUid << '\t'
                << r.toName;
            if (o.remove) out << '\t' << (r.removed ? (*r.removed ? "True" : "False") : "");
            out << '\n';
        }
    }
    const long removed = std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.removed == true; });
    std::string summary = plural(static_cast<long long>(rows.size()), "redundant link");
    if (o.remove) summary += ", " + std::to_string(removed) + " removed";
    if (written) summary += "; report saved to " + *written;
    err << messagePrefix(kName) << summary << '\n';

    if (writes) {
        if (!s.save(o.file, o.output)) return kExitFailed;
        std::string saved = "schedule saved to " + target;
        if (o.output.inPlace) saved += " (the previous file kept as " + backupPath(o.file) + ")";
        err << messagePrefix(kName) << saved << '\n';
    } else if (o.remove && removed > 0) {
        s.msg.warning("the schedule was not saved: give -o OUT or --in-place to keep the removals");
    }
    out << "Process Complete\n";
    return kExitOk;
}

const CommandRegistration registration{
    Command{kName,
            "redundant FILE [--full|--limited] [--remove] [--profile NAME] [--trace-field FIELD] [--report OUT.xls] "
            "[-o OUT | --in-place]",
            "list the links that another path already implies, write them to a workbook, optionally remove them",
            "  --full                    every predecessor pair of every task (the default)\n"
            "  --limited                 only the profile's first predecessors of each task, and stop\n"
            "                            at the profile's count of links\n"
            "  --remove                  take out each link whose removal moves no date (kept in the\n"
            "                            schedule only with -o or --in-place)\n"
            "  --profile NAME            take the trace field and the thresholds from a stored profile\n"
            "                            (the default profile otherwise)\n"
            "  --trace-field FIELD       text field the report checks (Text1..Text30)\n"
            "  --report OUT.xls          write the workbook there, instead of beside FILE as\n"
            "                            \"<name> Redundant-links.xls\"\n" +
                std::string(kOutputHelp) +
                "\nThe table goes to standard output, tab-separated, sorted by From ID then To ID.\n"
                "A run that stops on an error writes no schedule and exits 1.\n",
            run}};

}  // namespace
}  // namespace nodrava::cli
