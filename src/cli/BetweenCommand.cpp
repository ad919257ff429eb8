// nodrava-cli between / reaches: the main window's Trace Between frame without
// windows, and the reachability question it is built on.
// between marks every task on a path from START to END in the trace field,
// lists them in the order the view shows them and saves the result; reaches
// answers whether A reaches B and never writes the schedule.

#include "between/TraceBetween.h"
#include "cli/Command.h"
#include "host/BuiltinHost.h"
#include "host/Vb.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/TextCodec.h"
#include "redundant/LinkCheck.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace nodrava::cli {
namespace {

namespace fs = std::filesystem;

struct Options {
    std::string file;
    std::vector<std::string> ids;
    std::optional<std::string> profile, traceField;
    std::string output;
    bool inPlace = false;
};

Options parse(const std::vector<std::string>& args, bool between) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (between && a == "--profile") o.profile = value();
        else if (between && a == "--trace-field") o.traceField = value();
        else if (between && (a == "-o" || a == "--output")) o.output = value();
        else if (between && a.rfind("--output=", 0) == 0) o.output = a.substr(9);
        else if (between && a == "--in-place") o.inPlace = true;
        // A negative number is an ID (and names no task), not an option.
        else if (a.size() > 1 && a[0] == '-' && !host::vb::isNumeric(a)) throw UsageError{"unknown option '" + a + "'"};
        else if (o.file.empty()) o.file = a;
        else o.ids.push_back(a);
    }
    const char* names = between ? "START and END" : "A and B";
    if (o.file.empty()) throw UsageError{std::string("expected FILE, then the task IDs ") + names};
    if (o.ids.size() != 2) throw UsageError{std::string("expected two task IDs after FILE: ") + names};
    if (!between) return o;
    if (!o.traceField && !o.profile) throw UsageError{"no trace field: give --trace-field FIELD or --profile NAME"};
    if (o.output.empty() && !o.inPlace) throw UsageError{"expected -o OUT, or --in-place to save over FILE"};
    if (!o.output.empty() && o.inPlace) throw UsageError{"-o and --in-place exclude each other"};
    if (!o.inPlace) {
        std::error_code ec;
        const bool same = fs::equivalent(o.file, o.output, ec) ||
                          fs::weakly_canonical(o.file, ec) == fs::weakly_canonical(o.output, ec);
        if (same) throw UsageError{"-o names FILE itself; use --in-place to save over it"};
    }
    return o;
}

// The notices of the run, kept for the command to word: a batch run that fails
// says why in its own terms and never says "Process Complete".
class QuietUi : public host::Ui {
public:
    void showMessage(std::string_view text, bool) override { messages.emplace_back(text); }
    void reportError(std::string_view line, std::string_view description, std::string_view procedure,
                     std::string_view) override {
        errors.push_back(std::string(description) + " (in " + std::string(procedure) + ", line " + std::string(line) +
                         ")");
    }
    void doEvents() override {}
    std::vector<std::string> messages, errors;
};

struct Session {
    host::BuiltinApplication app;
    QuietUi ui;
    command::MainState state;
    command::MainContext ctx{app, ui, state, {}};
};

// The trace field of a stored profile (any letter case of its name), or nullopt.
std::optional<std::string> profileTraceField(const std::string& name) {
    std::vector<std::string> names;
    profiles::EnumSubKeys(profiles::HKEY_CURRENT_USER, profiles::appKeyPath() + "\\Profiles", names);
    for (const auto& n : names)
        if (profiles::foldName(n) == profiles::foldName(name)) {
            profiles::ProfileData p;
            p.ProfileName(n);
            return p.cbTraceField();
        }
    return std::nullopt;
}

// The task of an ID as typed, or nullptr with the reason said.
host::HostTask* taskOf(Session& s, const std::string& text, const char* which, std::ostream& err,
                       const std::string& command) {
    if (command::IsValidTaskID(s.ctx, text)) return &s.ctx.task(host::vb::cLng(text));
    err << "nodrava-cli " << command << ": " << which << " '" << text << "' names no task of the schedule\n";
    return nullptr;
}

int runBetween(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args, true);
    Session s;
    if (o.profile) {
        const auto field = profileTraceField(*o.profile);
        if (!field) {
            err << "nodrava-cli between: no profile \"" << *o.profile
                << "\" is stored (nodrava-cli profiles lists them)\n";
            return kExitFailed;
        }
        s.state.TraceFieldName = *field;
    }
    if (o.traceField) s.state.TraceFieldName = *o.traceField;
    s.app.openFile(o.file);
    if (!taskOf(s, o.ids[0], "START", err, "between") || !taskOf(s, o.ids[1], "END", err, "between"))
        return kExitFailed;
    s.state.startID = o.ids[0];
    s.state.endID = o.ids[1];
    between::btnTraceBetween_Click(s.ctx);
    for (const std::string& e : s.ui.errors) err << "nodrava-cli between: unexpected error " << e << "\n";
    const bool complete = !s.ui.messages.empty() && s.ui.messages.back() == "Process Complete";
    if (!s.ui.errors.empty() || !complete || s.ui.messages.size() != 1) {
        for (const std::string& m : s.ui.messages)
            if (m != "Process Complete") err << "nodrava-cli between: " << m << "; nothing saved\n";
        if (s.ui.messages.empty() || !s.ui.errors.empty())
            err << "nodrava-cli between: the run did not complete; nothing saved\n";
        return kExitFailed;
    }
    const std::string target = o.inPlace ? o.file : o.output;
    s.app.saveFile(target);
    // The marked tasks as the filtered view shows them: by start, then finish.
    const schedule::Project& p = *s.app.model();
    long count = 0;
    for (int row : s.app.view()->rows()) {
        out << p.tasks[static_cast<size_t>(row)].id << "\n";
        ++count;
    }
    err << count << " tasks from " << o.ids[0] << " to " << o.ids[1] << " marked in " << s.state.TraceFieldName
        << "; saved " << target << "\nProcess Complete\n";
    return kExitOk;
}

int runReaches(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parse(args, false);
    Session s;
    s.app.openFile(o.file);
    host::HostTask* a = taskOf(s, o.ids[0], "A", err, "reaches");
    host::HostTask* b = a ? taskOf(s, o.ids[1], "B", err, "reaches") : nullptr;
    if (!a || !b) return kExitFailed;
    s.app.setCalculation(0);  // the question is asked in the quiet state, as the windows ask it
    const bool yes = redundant::CheckCR(s.ctx, *a, *b);
    if (!s.ui.errors.empty()) {
        for (const std::string& e : s.ui.errors) err << "nodrava-cli reaches: unexpected error " << e << "\n";
        return kExitFailed;
    }
    out << (yes ? "yes" : "no") << "\n";
    return kExitOk;
}

const CommandRegistration betweenRegistration{
    Command{"between", "between FILE START END [--profile NAME] [--trace-field FIELD] (-o OUT | --in-place)",
            "mark every task on a path from START to END and list them by start and finish",
            "  --profile NAME            take the trace field from a stored settings profile\n"
            "  --trace-field FIELD       text field that receives the mark \"Trace\" (Text1..Text30)\n"
            "  -o OUT                    save the result there (never over FILE)\n"
            "  --in-place                save over FILE instead\n"
            "\nPrints the marked task IDs, one a line, in the order the view shows them. Exits 1\n"
            "and saves nothing when START does not reach END, when either is a summary task, or\n"
            "when an ID names no task.\n",
            runBetween}};

const CommandRegistration reachesRegistration{
    Command{"reaches", "reaches FILE A B", "say whether task A reaches task B through the dependencies (yes or no)",
            "\nAnswers as the redundant-link report and trace between ask it: links of every type,\n"
            "and summary tasks as the schedule calculates them. The file is only read.\n",
            runReaches}};

}  // namespace
}  // namespace nodrava::cli
