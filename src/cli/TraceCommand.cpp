// nodrava-cli retrieve / trace: the main window's trace frame without windows.
// retrieve lists the ending points of a schedule; trace fills the trace list
// (rows given or retrieved), runs a forward or backward trace (plain, Append or
// total slack) and saves the result to another file (or over it, with a backup).

#include "cli/Command.h"
#include "cli/Json.h"
#include "cli/Messages.h"
#include "cli/RunSession.h"
#include "cli/Settings.h"
#include "cli/TraceFields.h"
#include "events/Retrieval.h"
#include "events/TotalSlack.h"
#include "host/FieldText.h"
#include "profiles/ProfileData.h"
#include "schedule/DateTime.h"
#include "trace/TraceList.h"
#include "tracerun/TraceRun.h"

#include <optional>
#include <ostream>

namespace nodrava::cli {
namespace {

struct Options {
    std::string file;
    std::optional<std::string> profile;
    std::optional<std::string> endingField, traceField, durationField, targetDateField, secondaryField;
    bool forward = false, backward = false;
    bool append = false;
    bool totalSlack = false;
    bool retrieve = false;
    bool force = false;
    bool json = false;
    std::vector<std::pair<std::string, std::string>> rows;  // ID, code
    OutputChoice output;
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
            if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--profile") o.profile = value();
        else if (a == "--ending-field") o.endingField = value();
        else if (a == "--trace-field") o.traceField = value();
        else if (!traceCommand && a == "--json") o.json = true;
        else if (traceCommand && a == "--duration-field") o.durationField = value();
        else if (traceCommand && a == "--target-date-field") o.targetDateField = value();
        else if (traceCommand && a == "--secondary-field") o.secondaryField = value();
        else if (traceCommand && a == "--forward") o.forward = true;
        else if (traceCommand && a == "--backward") o.backward = true;
        else if (traceCommand && a == "--append") o.append = true;
        else if (traceCommand && a == "--total-slack") o.totalSlack = true;
        else if (traceCommand && a == "--retrieve") o.retrieve = true;
        else if (traceCommand && a == "--force") o.force = true;
        else if (traceCommand && a == "--row") {
            const std::string v = value();
            const auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == v.size())
                throw UsageError{"--row takes ID=CODE, not '" + v + "'"};
            // The same limits as the list's two boxes.
            if (host::characterCount(v.substr(0, eq)) > static_cast<size_t>(command::kRowIdDigits))
                throw UsageError{"a row ID has at most " + std::to_string(command::kRowIdDigits) + " digits: '" + v +
                                 "'"};
            if (host::characterCount(v.substr(eq + 1)) > 20)
                throw UsageError{"a trace code has at most 20 characters: '" + v + "'"};
            o.rows.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (traceCommand && takeOutputOption(args, i, o.output)) {
        } else if (!a.empty() && a[0] == '-') throw UsageError{"unknown option '" + a + "' (see --help)"};
        else if (o.file.empty()) o.file = a;
        else throw UsageError{"one schedule at a time: '" + o.file + "' and '" + a + "' were both given"};
    }
    if (o.file.empty()) throw UsageError{"no schedule given: name the Project XML file to read (FILE)"};
    if (!traceCommand) return o;
    if (o.forward && o.backward) throw UsageError{"--forward and --backward exclude each other: give one"};
    if (o.append && o.totalSlack) throw UsageError{"--append and --total-slack exclude each other: give one"};
    if (o.forward && o.totalSlack) throw UsageError{"the total slack trace runs backward only: leave out --forward"};
    if (!o.retrieve && o.rows.empty())
        throw UsageError{"nothing to trace: give rows with --row ID=CODE, or --retrieve for the ending points"};
    checkedOutput(o.file, o.output);
    return o;
}

// The field names the main window would take from its profile, then the options.
TraceFieldSources loadFields(const Options& o, command::MainState& s) {
    TraceFieldSources src;
    if (o.profile) {
        const profiles::ProfileData p = loadNamedProfile(*o.profile);
        s.EndingFieldName = p.cbEndingField();
        s.TraceFieldName = p.cbTraceField();
        s.DurationFieldName = p.cbDurationField();
        s.TargetDateFieldName = p.cbTargetDate();
        s.SecondaryFieldName = p.cbSecondaryField();
        src.profile = p.ProfileName();
    }
    auto take = [](const std::optional<std::string>& option, std::string& field, bool& given) {
        if (option) field = *option;
        given = option.has_value();
    };
    take(o.endingField, s.EndingFieldName, src.endingGiven);
    take(o.traceField, s.TraceFieldName, src.traceGiven);
    take(o.durationField, s.DurationFieldName, src.durationGiven);
    take(o.targetDateField, s.TargetDateFieldName, src.targetDateGiven);
    take(o.secondaryField, s.SecondaryFieldName, src.secondaryGiven);
    return src;
}

// The list's finish as ISO 8601, from the task itself (the list shows the short form).
std::string isoFinish(RunSession& s, const command::TraceListRow& r) {
    try {
        return schedule::formatIsoDateTime(s.ctx.task(std::stol(r.id)).finish());
    } catch (...) {
        return r.finish;
    }
}

int runRetrieve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args, false);
    RunSession s("retrieve", err);
    const TraceFieldSources src = loadFields(o, s.state);
    if (!s.open(o.file)) return kExitFailed;
    checkRetrieveFields(s.app, s.state, src);
    s.ui.wordsItself("No values found");
    trace::optTraceBackward_Click(s.ctx);
    events::btnRetrieve_Click(s.ctx);
    if (s.ui.errorCount() > 0) return kExitFailed;
    if (o.json) {
        JsonWriter j(out);
        j.beginObject().member("file", o.file).member("endingField", s.state.EndingFieldName);
        j.key("events").beginArray();
        for (const auto& r : s.state.lstView)
            j.beginObject()
                .member("id", std::stol(r.id))
                .member("code", r.code)
                .member("finish", isoFinish(s, r))
                .endObject();
        j.endArray().endObject();
    } else {
        for (const auto& r : s.state.lstView) out << r.id << '\t' << r.code << '\t' << isoFinish(s, r) << '\n';
    }
    // Finding nothing is an answer, not a failure; any other notice is a refusal.
    if (s.state.lstView.empty() && s.ui.last() == "No values found") {
        s.msg.warning("no task of " + o.file + " has a value in " + s.state.EndingFieldName +
                      " (the ending-point field)");
        return kExitOk;
    }
    return s.state.lstView.empty() && !s.ui.last().empty() ? kExitFailed : kExitOk;
}

int runTrace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args, true);
    RunSession s("trace", err);
    command::MainState& st = s.state;
    const TraceFieldSources src = loadFields(o, st);
    const std::string target = o.output.inPlace ? o.file : o.output.output;
    if (!s.canSave(target) || !s.open(o.file)) return kExitFailed;
    checkTraceFields(s.app, st, src, o.retrieve, o.totalSlack);

    // The window's order: the direction option, then the two exclusive boxes.
    if (o.forward) trace::optTraceForward_Click(s.ctx);
    else trace::optTraceBackward_Click(s.ctx);
    st.chkAppend = o.append;
    trace::chkAppend_Click(s.ctx);
    st.chkTotalSlackTrace = o.totalSlack;
    events::chkTotalSlackTrace_Click(s.ctx);

    if (o.retrieve) {
        s.ui.wordsItself("No values found");
        events::btnRetrieve_Click(s.ctx);
        if (s.ui.errorCount() > 0) return kExitFailed;
    }
    for (const auto& [id, code] : o.rows) {
        if (!command::IsValidTaskID(s.ctx, id))
            throw UsageError{"--row " + id + "=" + code + ": the schedule has no task with ID " + id};
        st.fldID = id;
        st.fldMilestone = code;
        const size_t before = st.lstView.size();
        trace::btnAdd_Click(s.ctx);
        if (s.ui.errorCount() > 0) return kExitFailed;
        if (st.lstView.size() == before)
            s.msg.warning("--row " + id + "=" + code + " repeats a row's ID: the list keeps the first row's code");
    }
    if (st.lstView.empty()) {
        s.msg.error("nothing to trace: no task of " + o.file + " has a value in " + st.EndingFieldName +
                    " (the ending-point field); nothing saved");
        return kExitFailed;
    }

    if (!guardOverwrite(s.ctx, o.totalSlack, o.force, s.msg)) return kExitFailed;
    if (o.totalSlack) reportEventsWithoutTarget(s.ctx, s.msg);

    tracerun::btnTraceOneWay_Click(s.ctx);
    if (!s.completed() || !s.save(o.file, o.output)) return kExitFailed;
    out << plural(static_cast<long long>(st.lstView.size()), "item") << " traced; saved " << target;
    if (o.output.inPlace) out << " (the previous file kept as " << backupPath(o.file) << ")";
    out << "\nProcess Complete\n";
    return kExitOk;
}

const CommandRegistration retrieveRegistration{
    Command{"retrieve", "retrieve FILE [--profile NAME] [--ending-field F --trace-field F] [--json]",
            "list the schedule's ending points (ID, trace code, finish) in finish order",
            std::string(kFieldOptions) + "  --json                    the list as JSON (finish dates in ISO 8601)\n",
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
        "  --total-slack             smallest total slack per task against each event's target date\n" +
        kOutputHelp +
        "  --force                   empty the trace fields even where they hold other data\n"
        "\nA trace empties its fields in every task first. When more than a few tasks hold\n"
        "something there that no trace wrote, it stops and names them; --force runs anyway.\n"
        "\nA run that stops early (an error, or an Append field past 255 characters) saves\n"
        "nothing and exits 1.\n"
        "\nA total slack trace over a folder of schedules:\n"
        "  for f in plans/*.xml; do\n"
        "    nodrava-cli trace \"$f\" --profile NAME --retrieve --total-slack -o \"out/$(basename \"$f\")\"\n"
        "  done\n",
    runTrace}};

}  // namespace
}  // namespace nodrava::cli
