// nodrava-cli between / reaches: the main window's Trace Between frame without
// windows, and the reachability question it is built on.
// between marks every task on a path from START to END in the trace field,
// lists them in the order the view shows them and saves the result; reaches
// answers whether A reaches B and never writes the schedule.

#include "between/TraceBetween.h"
#include "cli/Command.h"
#include "cli/Messages.h"
#include "cli/RunSession.h"
#include "cli/Settings.h"
#include "cli/TraceFields.h"
#include "host/Vb.h"
#include "redundant/LinkCheck.h"

#include <optional>
#include <ostream>

namespace nodrava::cli {
namespace {

struct Options {
    std::string file;
    std::vector<std::string> ids;
    std::optional<std::string> profile, traceField;
    bool force = false;
    OutputChoice output;
};

Options parse(const std::vector<std::string>& args, bool between) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (between && a == "--profile") o.profile = value();
        else if (between && a == "--trace-field") o.traceField = value();
        else if (between && a == "--force") o.force = true;
        else if (between && takeOutputOption(args, i, o.output)) {
        }
        // A negative number is an ID (and names no task), not an option.
        else if (a.size() > 1 && a[0] == '-' && !host::vb::isNumeric(a))
            throw UsageError{"unknown option '" + a + "' (see --help)"};
        else if (o.file.empty()) o.file = a;
        else if (o.ids.size() < 2) o.ids.push_back(a);
        else throw UsageError{"one schedule and two task IDs: '" + a + "' is one argument too many"};
    }
    const char* names = between ? "START and END" : "A and B";
    if (o.file.empty())
        throw UsageError{std::string("no schedule given: name the Project XML file to read, then ") + names};
    if (o.ids.size() != 2) throw UsageError{std::string("two task IDs are needed after the schedule: ") + names};
    if (between) checkedOutput(o.file, o.output);
    return o;
}

// The task of an ID as typed; an ID that names none is bad usage, as for trace's --row.
host::HostTask& taskOf(RunSession& s, const std::string& text, const char* which) {
    if (!command::IsValidTaskID(s.ctx, text))
        throw UsageError{std::string(which) + " " + text + ": the schedule has no task with ID " + text};
    return s.ctx.task(host::vb::cLng(text));
}

// The run's own refusals: said by the command with the window's words, as nothing is saved.
constexpr std::string_view kRefusals[] = {"The activities entered do not intersect",
                                          "Tracing using summaray tasks is not allowed"};

int runBetween(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args, true);
    RunSession s("between", err);
    command::MainState& st = s.state;
    TraceFieldSources src;
    if (o.profile) {
        const profiles::ProfileData p = loadNamedProfile(*o.profile);
        st.TraceFieldName = p.cbTraceField();
        src.profile = p.ProfileName();
    }
    if (o.traceField) st.TraceFieldName = *o.traceField;
    src.traceGiven = o.traceField.has_value();
    const std::string target = o.output.inPlace ? o.file : o.output.output;
    if (!s.canSave(target) || !s.open(o.file)) return kExitFailed;
    checkTraceFields(s.app, st, src, false, false);
    taskOf(s, o.ids[0], "START");
    taskOf(s, o.ids[1], "END");
    // The run empties the trace field in every task before it marks the path.
    if (!guardOverwrite(s.ctx, false, o.force, s.msg, between::kTraceMark)) return kExitFailed;

    st.startID = o.ids[0];
    st.endID = o.ids[1];
    for (std::string_view r : kRefusals) s.ui.wordsItself(r);
    between::btnTraceBetween_Click(s.ctx);
    if (!s.completed()) return kExitFailed;
    if (!s.ui.notices().empty()) {
        const std::string& notice = s.ui.notices().front();
        bool own = false;
        for (std::string_view r : kRefusals) own = own || notice == r;
        s.msg.error((own ? notice : std::string("the run did not complete")) + "; nothing saved");
        return kExitFailed;
    }
    if (!s.save(o.file, o.output)) return kExitFailed;

    // The marked tasks as the filtered view shows them: by start, then finish.
    const schedule::Project& p = *s.app.model();
    long long count = 0;
    for (int row : s.app.view()->rows()) {
        out << p.tasks[static_cast<size_t>(row)].id << "\n";
        ++count;
    }
    std::string saved = "saved " + target;
    if (o.output.inPlace) saved += " (the previous file kept as " + backupPath(o.file) + ")";
    err << messagePrefix("between") << plural(count, "task") << " from " << o.ids[0] << " to " << o.ids[1]
        << " marked in " << st.TraceFieldName << "; " << saved << "\n"
        << messagePrefix("between") << "Process Complete\n";
    return kExitOk;
}

int runReaches(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args, false);
    RunSession s("reaches", err);
    if (!s.open(o.file)) return kExitFailed;
    host::HostTask& a = taskOf(s, o.ids[0], "A");
    host::HostTask& b = taskOf(s, o.ids[1], "B");
    s.app.setCalculation(0);  // the question is asked in the quiet state, as the windows ask it
    const bool yes = redundant::CheckCR(s.ctx, a, b);
    if (s.ui.errorCount() > 0) return kExitFailed;
    out << (yes ? "yes" : "no") << "\n";
    return kExitOk;
}

const CommandRegistration betweenRegistration{
    Command{"between", "between FILE START END [--profile NAME] [--trace-field FIELD] [--force] (-o OUT | --in-place)",
            "mark every task on a path from START to END and list them by start and finish",
            std::string("  --profile NAME            take the trace field from a stored settings profile\n"
                        "  --trace-field FIELD       text field that receives the mark \"Trace\" (Text1..Text30)\n") +
                kOutputHelp +
                "  --force                   empty the trace field even where it holds other data\n"
                "\nPrints the marked task IDs, one a line, in the order the view shows them.\n"
                "\nThe run empties the trace field in every task first. When more than a few tasks\n"
                "hold something there that no trace wrote, it stops and names them; --force runs anyway.\n"
                "\nExits 1 and saves nothing when START does not reach END or when either is a summary\n"
                "task; an ID that names no task is bad usage (exit 2).\n",
            runBetween}};

const CommandRegistration reachesRegistration{
    Command{"reaches", "reaches FILE A B", "say whether task A reaches task B through the dependencies (yes or no)",
            "\nAnswers as the redundant-link report and trace between ask it: links of every type,\n"
            "and summary tasks as the schedule calculates them. The file is only read. An ID\n"
            "that names no task is bad usage (exit 2).\n",
            runReaches}};

}  // namespace
}  // namespace nodrava::cli
