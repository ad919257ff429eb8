// nodrava-cli retrieve / trace: the main window's trace frame without windows.
// retrieve lists the ending points of a schedule; trace fills the trace list
// (rows given or retrieved), runs a forward or backward trace (plain, Append or
// total slack) and saves the result to another file.

#include "cli/Command.h"
#include "command/ConsoleUi.h"
#include "events/Retrieval.h"
#include "events/TotalSlack.h"
#include "host/BuiltinHost.h"
#include "host/FieldText.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/TextCodec.h"
#include "trace/TraceList.h"
#include "tracerun/TraceRun.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace nodrava::cli {
namespace {

namespace fs = std::filesystem;

struct Options {
    std::string file;
    std::optional<std::string> profile;
    std::optional<std::string> endingField, traceField, durationField, targetDateField, secondaryField;
    bool forward = false;
    bool append = false;
    bool totalSlack = false;
    bool retrieve = false;
    std::vector<std::pair<std::string, std::string>> rows;  // ID, code
    std::string output;
    bool inPlace = false;
};

const char* const kFieldOptions =
    "  --profile NAME            take the field names from a stored settings profile\n"
    "  --ending-field FIELD      field that marks the major events (Text5, Number1, ...)\n"
    "  --trace-field FIELD       text field that receives the trace codes (Text1..Text30)\n";
const char* const kSlackOptions =
    "  --duration-field FIELD    text field that receives the smallest total slack in days\n"
    "  --target-date-field FIELD date field holding each event's target date\n"
    "  --secondary-field FIELD   spare text field the total slack trace marks its walk in\n";

Options parse(const std::vector<std::string>& args, bool traceCommand) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--profile") o.profile = value();
        else if (a == "--ending-field") o.endingField = value();
        else if (a == "--trace-field") o.traceField = value();
        else if (traceCommand && a == "--duration-field") o.durationField = value();
        else if (traceCommand && a == "--target-date-field") o.targetDateField = value();
        else if (traceCommand && a == "--secondary-field") o.secondaryField = value();
        else if (traceCommand && a == "--forward") o.forward = true;
        else if (traceCommand && a == "--backward") o.forward = false;
        else if (traceCommand && a == "--append") o.append = true;
        else if (traceCommand && a == "--total-slack") o.totalSlack = true;
        else if (traceCommand && a == "--retrieve") o.retrieve = true;
        else if (traceCommand && a == "--row") {
            const std::string v = value();
            const auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == v.size())
                throw UsageError{"--row takes ID=CODE, not '" + v + "'"};
            // The same limits as the list's two boxes.
            if (host::characterCount(v.substr(0, eq)) > 5)
                throw UsageError{"a row ID has at most 5 digits: '" + v + "'"};
            if (host::characterCount(v.substr(eq + 1)) > 20)
                throw UsageError{"a trace code has at most 20 characters: '" + v + "'"};
            o.rows.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (traceCommand && a == "-o") o.output = value();
        else if (traceCommand && a == "--in-place") o.inPlace = true;
        else if (!a.empty() && a[0] == '-') throw UsageError{"unknown option " + a};
        else if (o.file.empty()) o.file = a;
        else throw UsageError{"more than one schedule given"};
    }
    if (o.file.empty()) throw UsageError{"no schedule given"};
    if (!traceCommand) return o;
    if (o.append && o.totalSlack) throw UsageError{"--append and --total-slack exclude each other"};
    if (o.forward && o.totalSlack) throw UsageError{"the total slack trace runs backward only"};
    if (!o.retrieve && o.rows.empty()) throw UsageError{"give rows with --row ID=CODE or --retrieve"};
    if (o.output.empty() && !o.inPlace) throw UsageError{"give -o OUT, or --in-place to save over the schedule"};
    if (!o.output.empty() && o.inPlace) throw UsageError{"-o and --in-place exclude each other"};
    return o;
}

// The stored profile of that name (any letter case), or nullopt.
std::optional<std::string> storedProfile(const std::string& name) {
    std::vector<std::string> names;
    profiles::EnumSubKeys(profiles::HKEY_CURRENT_USER, profiles::appKeyPath() + "\\Profiles", names);
    for (const auto& n : names)
        if (profiles::foldName(n) == profiles::foldName(name)) return n;
    return std::nullopt;
}

// The field names the main window would take from its profile, then the options.
bool loadFields(const Options& o, command::MainState& s, std::ostream& err) {
    if (o.profile) {
        const auto stored = storedProfile(*o.profile);
        if (!stored) {
            err << "no profile \"" << *o.profile << "\" is stored (nodrava-cli profiles lists them)\n";
            return false;
        }
        profiles::ProfileData p;
        p.ProfileName(*stored);
        s.EndingFieldName = p.cbEndingField();
        s.TraceFieldName = p.cbTraceField();
        s.DurationFieldName = p.cbDurationField();
        s.TargetDateFieldName = p.cbTargetDate();
        s.SecondaryFieldName = p.cbSecondaryField();
    }
    if (o.endingField) s.EndingFieldName = *o.endingField;
    if (o.traceField) s.TraceFieldName = *o.traceField;
    if (o.durationField) s.DurationFieldName = *o.durationField;
    if (o.targetDateField) s.TargetDateFieldName = *o.targetDateField;
    if (o.secondaryField) s.SecondaryFieldName = *o.secondaryField;
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) || fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Records the notices while passing them on, so the command can tell a run
// that finished from one that stopped at a check.
class BatchUi : public command::ConsoleUi {
public:
    using ConsoleUi::ConsoleUi;
    void showMessage(std::string_view text, bool wordWrap) override {
        ConsoleUi::showMessage(text, wordWrap);
        last = std::string(text);
        if (text == "Process Complete") completed = true;
    }
    std::string last;
    bool completed = false;
};

struct Session {
    explicit Session(std::ostream& err) : ui(app, err, isatty(STDERR_FILENO) == 1) {}
    host::BuiltinApplication app;
    BatchUi ui;
    command::MainState state;
    command::MainContext ctx{app, ui, state, {}};
};

int retrieveInto(Session& s) {
    events::btnRetrieve_Click(s.ctx);
    return s.ui.errorCount() == 0 ? kExitOk : kExitFailed;
}

int runRetrieve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args, false);
    Session s(err);
    if (!loadFields(o, s.state, err)) return kExitFailed;
    s.app.openFile(o.file);
    trace::optTraceBackward_Click(s.ctx);
    events::btnRetrieve_Click(s.ctx);
    if (s.ui.errorCount() > 0) return kExitFailed;
    for (const auto& r : s.state.lstView) out << r.id << '\t' << r.code << '\t' << r.finish << '\n';
    // A refusal (no field named, no Gantt view) is a failure; finding nothing is not.
    const bool refused = s.state.lstView.empty() && !s.ui.last.empty() && s.ui.last != "No values found";
    return refused ? kExitFailed : kExitOk;
}

int runTrace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args, true);
    if (!o.inPlace && sameFile(o.file, o.output))
        throw UsageError{"-o names the schedule itself; use --in-place to save over it"};
    Session s(err);
    command::MainState& st = s.state;
    if (!loadFields(o, st, err)) return kExitFailed;
    s.app.openFile(o.file);

    // The window's order: the direction option, then the two exclusive boxes.
    if (o.forward) trace::optTraceForward_Click(s.ctx);
    else trace::optTraceBackward_Click(s.ctx);
    st.chkAppend = o.append;
    trace::chkAppend_Click(s.ctx);
    st.chkTotalSlackTrace = o.totalSlack;
    events::chkTotalSlackTrace_Click(s.ctx);

    if (o.retrieve && retrieveInto(s) != kExitOk) return kExitFailed;
    for (const auto& [id, code] : o.rows) {
        st.fldID = id;
        st.fldMilestone = code;
        const size_t before = st.lstView.size();
        trace::btnAdd_Click(s.ctx);
        if (s.ui.errorCount() > 0) return kExitFailed;
        if (st.lstView.size() == before && !st.fldID.empty()) {
            err << "row " << id << " names no task of " << o.file << "\n";
            return kExitFailed;
        }
    }

    tracerun::btnTraceOneWay_Click(s.ctx);
    if (s.ui.errorCount() > 0 || !s.ui.completed) {
        err << "nothing saved: the run did not complete\n";
        return kExitFailed;
    }
    // A run that a trace field's limit stopped still says it is complete, as
    // the window does; but some rows were never traced.
    if (st.StopRun) {
        err << "nothing saved: the run stopped before every row was traced\n";
        return kExitFailed;
    }
    const std::string target = o.inPlace ? o.file : o.output;
    s.app.saveFile(target);
    out << st.lstView.size() << " items traced; saved " << target << "\n";
    return kExitOk;
}

const CommandRegistration retrieveRegistration{Command{
    "retrieve",
    "retrieve FILE [--profile NAME] [--ending-field F --trace-field F]",
    "list the schedule's ending points (ID, trace code, finish) in finish order",
    std::string(kFieldOptions),
    runRetrieve}};

const CommandRegistration traceRegistration{Command{
    "trace",
    "trace FILE (--row ID=CODE ... | --retrieve) [--forward|--backward] [--append|--total-slack] (-o OUT | --in-place)",
    "trace from the listed tasks and write the trace codes (and total slack) into the schedule",
    std::string(kFieldOptions) + kSlackOptions +
        "  --row ID=CODE             a trace-list row; repeat for more rows\n"
        "  --retrieve                fill the trace list with the ending points first\n"
        "  --forward, --backward     direction (backward when not given)\n"
        "  --append                  every code that reaches a task is kept (,A,B,)\n"
        "  --total-slack             smallest total slack per task against each event's target date\n"
        "  -o OUT                    save the result there (never over FILE)\n"
        "  --in-place                save over FILE instead\n"
        "\nA run that stops early (an error, or an Append field past 255 characters) saves\n"
        "nothing and exits 1.\n"
        "\nA total slack trace over a folder of schedules:\n"
        "  for f in plans/*.xml; do\n"
        "    nodrava-cli trace \"$f\" --profile NAME --retrieve --total-slack -o \"out/$(basename \"$f\")\"\n"
        "  done\n",
    runTrace}};

}  // namespace
}  // namespace nodrava::cli
