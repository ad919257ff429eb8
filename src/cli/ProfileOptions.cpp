#include "cli/ProfileOptions.h"

#include "cli/Command.h"
#include "profiles/ProfileFields.h"
#include "profiles/TextCodec.h"
#include "schedule/FieldTable.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace nodrava::cli {
namespace {

using profiles::ProfileData;
using profiles::ProfileField;

struct FieldOption {
    const char* option;
    ProfileField field;
    const char* role;  // what the window's label says the field is for
    const char* offered;
};

const FieldOption kFieldOptions[] = {
    {"ending-field", ProfileField::Ending, "the field that marks the major events", "Text1 to Text30"},
    {"trace-field", ProfileField::Trace, "the text field that receives the trace codes", "Text1 to Text30"},
    {"duration-field", ProfileField::Duration, "the text field that receives the total slack", "Text1 to Text30"},
    {"target-date-field", ProfileField::TargetDate, "the date field with each event's target date",
     "Baseline Finish, Baseline1 Finish to Baseline10 Finish, Baseline Start, Baseline1 Start to Baseline10 Start, "
     "Date1 to Date10, Deadline, Finish1 to Finish10, Start1 to Start10"},
    {"secondary-field", ProfileField::Secondary, "a spare text field of the total slack trace", "Text1 to Text30"},
};

const std::string& fieldOf(const ProfileData& p, ProfileField f) {
    switch (f) {
        case ProfileField::Ending: return p.cbEndingField();
        case ProfileField::Trace: return p.cbTraceField();
        case ProfileField::Duration: return p.cbDurationField();
        case ProfileField::TargetDate: return p.cbTargetDate();
        case ProfileField::Secondary: return p.cbSecondaryField();
    }
    return p.cbEndingField();
}

void setFieldOf(ProfileData& p, ProfileField f, const std::string& v) {
    switch (f) {
        case ProfileField::Ending: p.cbEndingField(v); break;
        case ProfileField::Trace: p.cbTraceField(v); break;
        case ProfileField::Duration: p.cbDurationField(v); break;
        case ProfileField::TargetDate: p.cbTargetDate(v); break;
        case ProfileField::Secondary: p.cbSecondaryField(v); break;
    }
}

std::optional<std::int16_t> switchValue(const std::string& v) {
    const std::string f = profiles::foldName(v);
    if (f == "ON" || f == "YES" || f == "TRUE" || f == "-1" || f == "1") return std::int16_t(-1);
    if (f == "OFF" || f == "NO" || f == "FALSE" || f == "0") return std::int16_t(0);
    return std::nullopt;
}

std::optional<std::int16_t> thresholdValue(const std::string& v) {
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n < INT16_MIN || n > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(n);
}

}  // namespace

const char* const kProfileOptionsHelp =
    "      ending-field=FIELD        field that marks the major events (Text1..Text30)\n"
    "      trace-field=FIELD         empty text field that receives the trace codes (Text1..Text30)\n"
    "      duration-field=FIELD      text field for the total slack in days (Text1..Text30)\n"
    "      target-date-field=FIELD   date field with each event's target date (Date1..Date10,\n"
    "                                Baseline Finish, Deadline, Finish1..Finish10, ...)\n"
    "      secondary-field=FIELD     spare text field of the total slack trace (Text1..Text30)\n"
    "      remove-links=on|off       the redundant link report removes the links it finds\n"
    "      count-threshold=N         Limited report: stop after N redundant links (default 100)\n"
    "      predecessor-threshold=N   Limited report: compare a task's first N predecessors (default 5)\n";

std::string profileOptionNames() {
    std::string names;
    for (const auto& f : kFieldOptions) names += std::string(f.option) + ", ";
    return names + "remove-links, count-threshold, predecessor-threshold";
}

std::vector<ProfileOptionValue> profileOptionValues(const ProfileData& p) {
    std::vector<ProfileOptionValue> v;
    for (const auto& f : kFieldOptions) v.push_back({f.option, ProfileOptionValue::Text, fieldOf(p, f.field), 0});
    v.push_back({"remove-links", ProfileOptionValue::Switch, p.RemoveLinks() != 0 ? "on" : "off", p.RemoveLinks()});
    v.push_back(
        {"count-threshold", ProfileOptionValue::Number, std::to_string(p.iRLRCountThresh()), p.iRLRCountThresh()});
    v.push_back(
        {"predecessor-threshold", ProfileOptionValue::Number, std::to_string(p.iRLRPredThresh()), p.iRLRPredThresh()});
    return v;
}

ProfileChange applyProfileOptions(ProfileData& p, const std::vector<std::string>& words) {
    // Checked in full before anything is set, so a refused word changes nothing.
    struct Setting {
        const FieldOption* field = nullptr;
        std::string option, value;
        std::int16_t number = 0;
    };
    std::vector<Setting> settings;
    ProfileChange change;
    for (const auto& w : words) {
        const auto eq = w.find('=');
        if (eq == std::string::npos || eq == 0)
            throw UsageError{"expected OPTION=VALUE, not '" + w + "' (options: " + profileOptionNames() + ")"};
        Setting s;
        s.option = w.substr(0, eq);
        const std::string value = w.substr(eq + 1);
        for (const auto& f : kFieldOptions)
            if (s.option == f.option) s.field = &f;
        if (s.field) {
            if (value.empty())
                throw UsageError{s.option + " needs a field name: " + s.field->role + " (" + s.field->offered + ")"};
            const auto offered = profiles::offeredField(s.field->field, value);
            // The window offers only fields the host knows; both checks, as it makes them.
            if (!offered || !schedule::findField(*offered))
                throw UsageError{s.option + "=" + value + " is not a field the settings offer for " + s.field->role +
                                 ": use one of " + s.field->offered};
            s.value = *offered;
            change.fields = true;
        } else if (s.option == "remove-links") {
            const auto v = switchValue(value);
            if (!v) throw UsageError{"remove-links takes on or off, not '" + value + "'"};
            s.number = *v;
            s.value = *v ? "on" : "off";
            change.options = true;
        } else if (s.option == "count-threshold" || s.option == "predecessor-threshold") {
            const auto v = thresholdValue(value);
            if (!v) throw UsageError{s.option + " takes a whole number from -32768 to 32767, not '" + value + "'"};
            s.number = *v;
            s.value = std::to_string(*v);
            change.options = true;
        } else {
            throw UsageError{"unknown profile option '" + s.option + "' (options: " + profileOptionNames() + ")"};
        }
        settings.push_back(s);
    }
    if (change.fields) {
        // The settings window saves fields only with both of these named.
        std::string ending = p.cbEndingField(), trace = p.cbTraceField();
        for (const auto& s : settings) {
            if (s.field && s.field->field == ProfileField::Ending) ending = s.value;
            if (s.field && s.field->field == ProfileField::Trace) trace = s.value;
        }
        if (ending.empty() || trace.empty())
            throw UsageError{std::string("a profile's fields need both an ending-point field and a trace field: add ") +
                             (ending.empty() ? "ending-field=FIELD" : "") +
                             (ending.empty() && trace.empty() ? " and " : "") +
                             (trace.empty() ? "trace-field=FIELD" : "")};
    }
    for (const auto& s : settings) {
        if (s.field) setFieldOf(p, s.field->field, s.value);
        else if (s.option == "remove-links") p.RemoveLinks(s.number);
        else if (s.option == "count-threshold") p.iRLRCountThresh(s.number);
        else p.iRLRPredThresh(s.number);
        change.summary += (change.summary.empty() ? "" : ", ") + s.option + "=" + s.value;
    }
    return change;
}

}  // namespace nodrava::cli
