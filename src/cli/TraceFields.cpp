#include "cli/TraceFields.h"

#include "cli/Command.h"
#include "schedule/FieldTable.h"

#include <cctype>
#include <set>
#include <vector>

namespace nodrava::cli {
namespace {

// More tasks than this with foreign data in a field stop a trace without --force.
constexpr std::size_t kHandful = 5;

struct FieldRole {
    const char* option;   // "trace-field"
    const char* purpose;  // "trace field"
};
const FieldRole kEnding{"ending-field", "ending-point field"};
const FieldRole kTrace{"trace-field", "trace field"};
const FieldRole kDuration{"duration-field", "total slack field"};
const FieldRole kTarget{"target-date-field", "target-date field"};
const FieldRole kSecondary{"secondary-field", "secondary field"};

// "--trace-field Text99", or "trace-field Text99 of the profile "P"".
std::string named(const FieldRole& r, const std::string& name, bool given, const TraceFieldSources& src) {
    if (given || src.profile.empty()) return "--" + std::string(r.option) + " " + name;
    return std::string(r.option) + " " + name + " of the profile \"" + src.profile + "\"";
}

std::string howToName(const FieldRole& r, const TraceFieldSources& src) {
    std::string how = "give --" + std::string(r.option) + " FIELD";
    if (!src.profile.empty())
        how += ", or name it in the profile (nodrava-cli profiles set \"" + src.profile + "\" " + r.option + "=FIELD)";
    else how += ", or --profile NAME";
    return how;
}

const schedule::FieldInfo& lookUp(host::HostApplication& app, const FieldRole& r, const std::string& name, bool given,
                                  const TraceFieldSources& src) {
    if (name.empty()) throw UsageError{"no " + std::string(r.purpose) + ": " + howToName(r, src)};
    schedule::FieldId id = 0;
    try {
        id = app.fieldNameToFieldConstant(name, 0);
    } catch (const host::HostError&) {
        throw UsageError{named(r, name, given, src) + " names no field of this schedule"};
    }
    const schedule::FieldInfo* f = schedule::findField(id);
    if (!f) throw UsageError{named(r, name, given, src) + " names no field of this schedule"};
    return *f;
}

void requireText(const FieldRole& r, const schedule::FieldInfo& f, const std::string& name, bool given,
                 const TraceFieldSources& src) {
    if (f.kind != schedule::FieldKind::Text || !f.custom)
        throw UsageError{named(r, name, given, src) + " is not a text field: the " + r.purpose +
                         " must be one of Text1 to Text30"};
}

bool isNumber(const std::string& v) {
    std::size_t i = v[0] == '-' ? 1 : 0;
    if (i == v.size()) return false;
    for (; i < v.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
    return true;
}

// ",A1,B2," and the like: one leading comma, codes each closed by a comma.
bool isCodeList(const std::string& v) {
    return v.size() >= 3 && v.front() == ',' && v.back() == ',' && v.find(",,") == std::string::npos;
}

}  // namespace

void checkRetrieveFields(host::HostApplication& app, command::MainState& s, const TraceFieldSources& src) {
    lookUp(app, kEnding, s.EndingFieldName, src.endingGiven, src);
    // The list's rows are made for tracing: the window asks for both fields.
    if (s.TraceFieldName.empty()) throw UsageError{"no trace field: " + howToName(kTrace, src)};
}

void checkTraceFields(host::HostApplication& app, command::MainState& s, const TraceFieldSources& src, bool retrieve,
                      bool totalSlack) {
    const schedule::FieldInfo& trace = lookUp(app, kTrace, s.TraceFieldName, src.traceGiven, src);
    requireText(kTrace, trace, s.TraceFieldName, src.traceGiven, src);
    s.TraceFieldName = trace.name;  // a custom name or another letter case becomes the host's own
    // The total slack run finds the major events whose constraints it releases by this field.
    if (retrieve || totalSlack) lookUp(app, kEnding, s.EndingFieldName, src.endingGiven, src);
    if (!totalSlack) return;
    std::string missing;
    for (const auto& [role, name] :
         {std::pair{&kDuration, &s.DurationFieldName}, std::pair{&kTarget, &s.TargetDateFieldName},
          std::pair{&kSecondary, &s.SecondaryFieldName}})
        if (name->empty()) missing += (missing.empty() ? "--" : ", --") + std::string(role->option) + " FIELD";
    if (!missing.empty())
        throw UsageError{"the total slack trace needs its three fields: give " + missing +
                         (src.profile.empty() ? std::string(", or --profile NAME")
                                              : ", or name them in the profile \"" + src.profile + "\"")};
    requireText(kDuration, lookUp(app, kDuration, s.DurationFieldName, src.durationGiven, src), s.DurationFieldName,
                src.durationGiven, src);
    const schedule::FieldInfo& target = lookUp(app, kTarget, s.TargetDateFieldName, src.targetDateGiven, src);
    if (target.kind != schedule::FieldKind::Date)
        throw UsageError{named(kTarget, s.TargetDateFieldName, src.targetDateGiven, src) +
                         " is not a date field: the target dates come from a field such as Date1 or Baseline Finish"};
    requireText(kSecondary, lookUp(app, kSecondary, s.SecondaryFieldName, src.secondaryGiven, src),
                s.SecondaryFieldName, src.secondaryGiven, src);
}

bool guardOverwrite(command::MainContext& c, bool totalSlack, bool force, const Messages& msg,
                    std::string_view ownMark) {
    const command::MainState& s = c.state;
    std::set<std::string> codes;
    for (const auto& r : s.lstView) codes.insert(r.code);
    if (!ownMark.empty()) codes.emplace(ownMark);
    struct Checked {
        std::string name;
        const FieldRole* role;
        schedule::FieldId id;
        std::vector<long> foreign;
    };
    std::vector<Checked> fields{{s.TraceFieldName, &kTrace, c.app.fieldNameToFieldConstant(s.TraceFieldName, 0), {}}};
    if (totalSlack) {
        fields.push_back({s.DurationFieldName, &kDuration, c.app.fieldNameToFieldConstant(s.DurationFieldName, 0), {}});
        fields.push_back(
            {s.SecondaryFieldName, &kSecondary, c.app.fieldNameToFieldConstant(s.SecondaryFieldName, 0), {}});
    }
    // The ending-point field holds the events' own codes: emptying it is never an earlier trace's leftovers.
    schedule::FieldId ending = 0;
    try {
        if (!s.EndingFieldName.empty()) ending = c.app.fieldNameToFieldConstant(s.EndingFieldName, 0);
    } catch (const host::HostError&) {
    }
    std::size_t total = 0;
    for (host::HostTask* t : c.project().tasks()) {
        if (!t) continue;
        for (auto& f : fields) {
            const std::string v = t->getField(f.id);
            if (v.empty()) continue;
            const bool traceLike = codes.count(v) || isCodeList(v) || (f.role == &kDuration && isNumber(v));
            if (traceLike && f.id != ending) continue;
            f.foreign.push_back(t->id());
            ++total;
        }
    }
    const bool stop = total > kHandful && !force;
    for (const auto& f : fields) {
        if (f.foreign.empty()) continue;
        const std::string text = f.name + " (the " + std::string(f.role->purpose) +
                                 (f.id == ending ? ", also the ending-point field" : "") + ") holds other data in " +
                                 plural(static_cast<long long>(f.foreign.size()), "task") + " (" + firstIds(f.foreign) +
                                 "); the trace empties it in every task";
        if (stop) msg.error(text);
        else msg.warning(text);
    }
    if (stop) msg.error("stopped before changing anything: choose other fields, or give --force to empty them anyway");
    return !stop;
}

void reportEventsWithoutTarget(command::MainContext& c, const Messages& msg) {
    const command::MainState& s = c.state;
    const schedule::FieldId target = c.app.fieldNameToFieldConstant(s.TargetDateFieldName, 0);
    std::vector<long> without;
    for (const auto& r : s.lstView) {
        try {
            const long id = std::stol(r.id);
            const std::string v = c.task(id).getField(target);
            if (v.empty() || v == "NA") without.push_back(id);
        } catch (...) {
            // A row the run cannot trace is reported by the run itself.
        }
    }
    if (without.empty()) return;
    msg.warning(plural(static_cast<long long>(without.size()), "event") + " of the list " +
                (without.size() == 1 ? "has" : "have") + " no target date in " + s.TargetDateFieldName + " (" +
                firstIds(without) + "): " + (without.size() == 1 ? "it is" : "each is") +
                " held at its own finish, so the slack of the tasks " +
                (without.size() == 1 ? "it reaches" : "they reach") + " is measured against that finish");
}

}  // namespace nodrava::cli
