// nodrava-cli redundant: the redundant link report without windows. Lists every
// link that another path already implies, writes the report workbook, and with
// --remove takes out each one whose removal moves no date, saving the result
// only to -o OUT or over FILE with --in-place.

#include "cli/Command.h"
#include "command/ConsoleUi.h"
#include "host/BuiltinHost.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/TextCodec.h"
#include "redundant/RedundantLinkReport.h"
#include "tracerun/TraceRun.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace nodrava::cli {
namespace {

namespace fs = std::filesystem;

const char* const kName = "redundant";

struct Options {
    std::string file;
    bool limited = false;
    bool modeGiven = false;
    bool remove = false;
    std::optional<std::string> profile;
    std::optional<std::string> traceField;
    std::string report;
    std::string output;
    bool inPlace = false;
};

Options parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--full" || a == "--limited") {
            const bool limited = a == "--limited";
            if (o.modeGiven && o.limited != limited) throw UsageError{"--full and --limited exclude each other"};
            o.limited = limited;
            o.modeGiven = true;
        } else if (a == "--remove") o.remove = true;
        else if (a == "--profile") o.profile = value();
        else if (a == "--trace-field") o.traceField = value();
        else if (a == "--report") o.report = value();
        else if (a == "-o" || a == "--output") o.output = value();
        else if (a == "--in-place") o.inPlace = true;
        else if (!a.empty() && a[0] == '-') throw UsageError{"unknown option '" + a + "' (see --help)"};
        else if (o.file.empty()) o.file = a;
        else throw UsageError{"one schedule at a time: '" + o.file + "' and '" + a + "' were both given"};
    }
    if (o.file.empty()) throw UsageError{"no schedule given: name the Project XML file to read (FILE)"};
    if (!o.output.empty() && o.inPlace) throw UsageError{"-o and --in-place exclude each other"};
    if (!o.remove && (!o.output.empty() || o.inPlace))
        throw UsageError{"only --remove changes the schedule; -o and --in-place need it"};
    return o;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::weakly_canonical(fs::absolute(a), ec) == fs::weakly_canonical(fs::absolute(b), ec);
}

bool isTextField(const std::string& name) {
    if (name.size() < 5) return false;
    std::string head = name.substr(0, 4);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return head == "text";
}

// The window's notices on stderr, with "Process Complete" kept back until the
// command has written what it must: a failed run never says it.
class BatchUi : public command::ConsoleUi {
public:
    using ConsoleUi::ConsoleUi;
    void showMessage(std::string_view text, bool wordWrap) override {
        if (text == "Process Complete") {
            completed = true;
            return;
        }
        ConsoleUi::showMessage(text, wordWrap);
    }
    bool completed = false;
};

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args);
    const std::string prefix = std::string("nodrava-cli ") + kName + ": ";
    if (!o.output.empty() && sameFile(o.file, o.output))
        throw UsageError{"-o names the schedule itself; use --in-place to save over it"};
    if (!o.report.empty() && sameFile(o.report, o.file))
        throw UsageError{"--report names the schedule itself; name another file for the workbook"};
    if (!o.report.empty() && !o.output.empty() && sameFile(o.report, o.output))
        throw UsageError{"--report and -o name the same file; the workbook and the schedule need one each"};

    host::BuiltinApplication app;
    BatchUi ui(app, err, isatty(STDERR_FILENO) == 1);
    command::MainState state;
    command::MainContext ctx{app, ui, state, {}};

    // The thresholds and the trace field of the profile named, or of the
    // default profile as the window starts with it; --trace-field wins.
    profiles::ProfileData profile;
    if (o.profile) {
        std::vector<std::string> names;
        profiles::EnumSubKeys(profiles::HKEY_CURRENT_USER, profiles::appKeyPath() + "\\Profiles", names);
        const auto stored = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
            return profiles::foldName(n) == profiles::foldName(*o.profile);
        });
        if (stored == names.end()) {
            err << prefix << "no profile \"" << *o.profile << "\" is stored (nodrava-cli profiles lists them)\n";
            return kExitFailed;
        }
        profile.ProfileName(*stored);
    }
    state.TraceFieldName = o.traceField ? *o.traceField : profile.cbTraceField();
    state.RLRPredThresh = profile.iRLRPredThresh();
    state.RLRCountThresh = profile.iRLRCountThresh();
    state.RemoveLinksChecked = o.remove;
    if (!isTextField(state.TraceFieldName))
        throw UsageError{state.TraceFieldName.empty()
                             ? std::string("no trace field is set: give --trace-field Text1..Text30, or --profile NAME")
                             : "the trace field must be a text field (Text1..Text30), not '" + state.TraceFieldName +
                                   "': give another with --trace-field"};

    app.openFile(o.file);
    std::optional<std::string> written;
    redundant::RedundantLinkRun runSteps;
    runSteps.verifyTraceField = tracerun::Verify_Trace_Field;
    runSteps.workbook.path = o.report;
    runSteps.workbook.open = [&](const std::string& file) { written = file; };
    bool limited = o.limited;
    redundant::RedundantLinkReport(ctx, limited, runSteps);
    if (ui.errorCount() > 0 || !ui.completed) {
        err << prefix << "the report did not complete; nothing saved\n";
        return kExitFailed;
    }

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
    err << prefix << rows.size() << (rows.size() == 1 ? " redundant link" : " redundant links");
    if (o.remove) err << ", " << removed << " removed";
    if (written) err << "; report saved to " << *written;
    err << "\n";

    if (o.remove && (!o.output.empty() || o.inPlace)) {
        const std::string target = o.inPlace ? o.file : o.output;
        app.saveFile(target);
        err << prefix << "schedule saved to " << target << "\n";
    } else if (o.remove && removed > 0) {
        err << prefix << "the schedule was not saved: give -o OUT or --in-place to keep the removals\n";
    }
    err << "Process Complete\n";
    return kExitOk;
}

const CommandRegistration registration{Command{
    kName,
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
    "                            \"<name> Redundant-links.xls\"\n"
    "  -o OUT                    with --remove: save the schedule there (never over FILE)\n"
    "  --in-place                with --remove: save over FILE instead\n"
    "\nThe table goes to standard output, tab-separated, sorted by From ID then To ID.\n"
    "A run that stops on an error writes no schedule and exits 1.\n",
    run}};

}  // namespace
}  // namespace nodrava::cli
