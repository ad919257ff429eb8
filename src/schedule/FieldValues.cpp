#include "schedule/FieldValues.h"

#include "schedule/DateText.h"
#include "schedule/MspdiText.h"
#include "schedule/PredecessorText.h"
#include "schedule/ShownText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace nodrava::schedule {

namespace {

namespace F = FieldIds;

const char* const kConstraintNames[] = {"As Soon As Possible",    "As Late As Possible",   "Must Start On",
                                        "Must Finish On",         "Start No Earlier Than", "Start No Later Than",
                                        "Finish No Earlier Than", "Finish No Later Than"};

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string formatNumber(double v) {
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::optional<double> readNumber(std::string_view text) {
    text = mspdi::trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> readFlag(std::string_view text) {
    text = mspdi::trim(text);
    if (equalsNoCase(text, "yes") || equalsNoCase(text, "true") || text == "1" || text == "-1") return true;
    if (equalsNoCase(text, "no") || equalsNoCase(text, "false") || text == "0" || text.empty()) return false;
    return std::nullopt;
}

// Baseline n (0 = "Baseline") start/finish by identifier.
struct BaselineSlot {
    int index = 0;
    bool finish = false;
};
const std::unordered_map<FieldId, BaselineSlot>& baselineSlots() {
    static const auto slots = [] {
        std::unordered_map<FieldId, BaselineSlot> m;
        m[F::BaselineStart] = {0, false};
        m[F::BaselineFinish] = {0, true};
        for (int n = 1; n <= 10; ++n) {
            const std::string stem = "Baseline" + std::to_string(n);
            if (const FieldInfo* s = findField(stem + " Start")) m[s->id] = {n, false};
            if (const FieldInfo* f = findField(stem + " Finish")) m[f->id] = {n, true};
        }
        return m;
    }();
    return slots;
}

// A task's own date fields by identifier (baselines aside), for a task or a const one.
template <class T>
auto ownDate(T& t, FieldId id) -> decltype(&t.start) {
    const auto member = ownDateMember(id);
    return member ? &(t.*member) : nullptr;
}

// The date field behind an identifier, to write; a baseline is made on first use.
OptDate* builtinDate(Task& t, FieldId id) {
    if (OptDate* d = ownDate(t, id)) return d;
    const auto& slots = baselineSlots();
    if (auto it = slots.find(id); it != slots.end()) {
        Baseline& b = t.editBaseline(it->second.index);
        return it->second.finish ? &b.finish : &b.start;
    }
    return nullptr;
}
// The same to read: a baseline the task lacks reads as an empty one.
const OptDate* builtinDate(const Task& t, FieldId id) {
    if (const OptDate* d = ownDate(t, id)) return d;
    const auto& slots = baselineSlots();
    if (auto it = slots.find(id); it != slots.end()) {
        const Baseline& b = t.baseline(it->second.index);
        return it->second.finish ? &b.finish : &b.start;
    }
    return nullptr;
}

std::string durationText(const Project& p, double minutes, int format) {
    return formatDurationValue(durationInUnit(minutes, format, p));
}

FieldValue number(double v) { return {FieldValue::Kind::Number, v, {}}; }
FieldValue text(std::string s) { return {FieldValue::Kind::Text, 0, std::move(s)}; }
FieldValueView numberView(double v) { return {FieldValue::Kind::Number, v, {}}; }
FieldValueView dateView(const OptDate& d) { return d ? numberView(double(*d)) : FieldValueView{}; }
FieldValueView textView(std::string_view s) { return {FieldValue::Kind::Text, 0, s}; }

[[noreturn]] void fail(const FieldInfo& f, std::string_view what, std::string_view value) {
    throw FieldValueError(std::string(what) + " for field " + f.name + ": \"" + shownValue(value) + "\"");
}

}  // namespace

OptDate Task::*ownDateMember(FieldId id) {
    switch (id) {
        case F::Start: return &Task::start;
        case F::Finish: return &Task::finish;
        case F::EarlyStart: return &Task::earlyStart;
        case F::EarlyFinish: return &Task::earlyFinish;
        case F::LateStart: return &Task::lateStart;
        case F::LateFinish: return &Task::lateFinish;
        case F::ActualStart: return &Task::actualStart;
        case F::ActualFinish: return &Task::actualFinish;
        case F::ConstraintDate: return &Task::constraintDate;
        case F::Deadline: return &Task::deadline;
        default: return nullptr;
    }
}

std::string constraintTypeName(int type) {
    return type >= 0 && type <= 7 ? kConstraintNames[type] : std::to_string(type);
}

const FieldInfo& fieldInfo(FieldId field) {
    // Callers read and write one field across every task in turn.
    thread_local const FieldInfo* last = nullptr;
    if (last && last->id == field) return *last;
    const FieldInfo* f = findField(field);
    if (!f) throw FieldValueError("no task field has the identifier " + std::to_string(field));
    last = f;
    return *f;
}

FieldValueView fieldValueView(const Project& p, const Task& t, const FieldInfo& f) {
    if (f.custom) {
        const std::string* raw = t.customValue(f.id);
        if (!raw || raw->empty())
            return comparesAsText(f) ? textView({}) : f.kind == FieldKind::Date ? FieldValueView{} : numberView(0);
        switch (f.kind) {
            case FieldKind::Date: return dateView(parseIsoDateTime(*raw));
            case FieldKind::Flag: return numberView(readFlag(*raw).value_or(false) ? 1 : 0);
            case FieldKind::Number:
            case FieldKind::Cost: return numberView(readNumber(*raw).value_or(0));
            case FieldKind::Duration: return numberView(double(mspdi::parseDurationMinutes(*raw).value_or(0)));
            default: return textView(*raw);
        }
    }
    switch (f.id) {
        case F::Name: return textView(t.name);
        case F::ID: return numberView(t.id);
        case F::UniqueID: return numberView(t.uid);
        case F::Duration: return numberView(double(t.duration));
        case F::TotalSlack: return numberView(double(t.totalSlack.value_or(0)));
        case F::FreeSlack: return numberView(double(t.freeSlack.value_or(0)));
        case F::Critical: return numberView(t.critical);
        case F::Summary: return numberView(t.summary);
        case F::Milestone: return numberView(t.milestone);
        case F::ConstraintType: return numberView(static_cast<int>(t.constraintType));
        case F::OutlineLevel: return numberView(t.outlineLevel);
        case F::PercentComplete: return numberView(t.percentComplete);
        default: break;
    }
    if (const OptDate* d = builtinDate(t, f.id)) return dateView(*d);
    (void)p;
    throw FieldValueError("the field " + f.name + " cannot be read");
}

FieldValue fieldValue(const Project& p, const Task& t, const FieldInfo& f) {
    const FieldValueView v = fieldValueView(p, t, f);
    return {v.kind, v.number, std::string(v.text)};
}

int compareFieldValues(const FieldValueView& a, const FieldValueView& b) {
    using K = FieldValue::Kind;
    if (a.kind == K::Empty || b.kind == K::Empty) return (a.kind == K::Empty) - (b.kind == K::Empty);
    if (a.kind == K::Text || b.kind == K::Text) {
        // Letter case ignored, byte by byte, without a lowered copy per comparison.
        const std::string_view x = a.text, y = b.text;
        const size_t common = std::min(x.size(), y.size());
        for (size_t i = 0; i < common; ++i) {
            if (x[i] == y[i]) continue;  // equal bytes are equal in any case
            const int p = std::tolower(static_cast<unsigned char>(x[i]));
            const int q = std::tolower(static_cast<unsigned char>(y[i]));
            if (p != q) return p < q ? -1 : 1;
        }
        return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
    }
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

bool comparesAsText(const FieldInfo& f) {
    return f.id == F::Name || (f.custom && (f.kind == FieldKind::Text || f.kind == FieldKind::OutlineCode));
}

const FieldInfo* fieldByName(std::string_view name, const Project& project) {
    if (const FieldInfo* f = findField(name)) return f;
    for (const auto& d : project.fieldDefinitions)
        if (!d.alias.empty() && equalsNoCase(d.alias, name)) return findField(d.id);
    return nullptr;
}

std::string fieldText(const Project& p, const Task& t, FieldId id) {
    const FieldInfo& f = fieldInfo(id);
    if (f.custom) {
        const std::string* raw = t.customValue(f.id);
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::OutlineCode: return raw ? *raw : std::string();
            case FieldKind::Date: return formatGeneralDate(raw ? parseIsoDateTime(*raw) : std::nullopt);
            case FieldKind::Flag: return fieldValue(p, t, f).number != 0 ? "Yes" : "No";
            case FieldKind::Duration: return durationText(p, fieldValue(p, t, f).number, DurationFormat::Days);
            default: return formatNumber(fieldValue(p, t, f).number);
        }
    }
    switch (id) {
        case F::Name: return t.name;
        case F::Duration: return durationText(p, double(t.duration), t.durationFormat);
        case F::TotalSlack:
        case F::FreeSlack: return durationText(p, fieldValue(p, t, f).number, DurationFormat::Days);
        case F::ConstraintType: return constraintTypeName(static_cast<int>(t.constraintType));
        case F::PercentComplete: return std::to_string(t.percentComplete) + "%";
        default: break;
    }
    if (f.kind == FieldKind::Flag) return fieldValue(p, t, f).number != 0 ? "Yes" : "No";
    if (const OptDate* d = builtinDate(t, id)) return formatGeneralDate(*d);
    return formatNumber(fieldValue(p, t, f).number);
}

FieldValue parseFieldValue(const Project& p, const FieldInfo& f, std::string_view raw) {
    const std::string_view s = mspdi::trim(raw);
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::OutlineCode: return text(std::string(raw));
        case FieldKind::Date: {
            if (s.empty() || isNoDateText(s)) return {};
            if (auto d = parseDateText(s)) return number(double(*d));
            fail(f, "not a date", raw);
        }
        case FieldKind::Flag: {
            if (auto b = readFlag(s)) return number(*b ? 1 : 0);
            fail(f, "not Yes or No", raw);
        }
        case FieldKind::Duration: {
            try {
                return number(s.empty() ? 0 : durationMinutes(parseDurationValue(s), p));
            } catch (const PredecessorTextError&) {
                fail(f, "not a duration", raw);
            }
        }
        default: break;
    }
    if (f.id == F::ConstraintType)
        for (int i = 0; i < 8; ++i)
            if (equalsNoCase(s, kConstraintNames[i])) return number(i);
    std::string_view n = s;
    if (f.id == F::PercentComplete && !n.empty() && n.back() == '%') n.remove_suffix(1);
    if (n.empty() && f.custom) return number(0);
    if (auto v = readNumber(n)) return number(*v);
    fail(f, "not a number", raw);
}

void setFieldText(Project& p, Task& t, FieldId id, std::string_view raw) {
    const FieldInfo& f = fieldInfo(id);
    if (f.custom) {
        std::string stored;
        if (f.kind == FieldKind::Text || f.kind == FieldKind::OutlineCode) {
            if (raw.size() > kMaxTextFieldLength && characterCount(raw) > kMaxTextFieldLength)
                throw FieldValueError("the text for " + f.name + " is longer than " +
                                      std::to_string(kMaxTextFieldLength) + " characters");
            // Stored as given, over the old text.
            if (!raw.empty() && !p.fieldDefinition(f.id)) p.ensureFieldDefinition(f.id, f.name);
            t.assignCustomValue(f.id, raw);
            return;
        } else {
            const FieldValue v = parseFieldValue(p, f, raw);
            switch (f.kind) {
                case FieldKind::Date:
                    if (v.kind != FieldValue::Kind::Empty) stored = formatIsoDateTime(DateTime(v.number));
                    break;
                case FieldKind::Flag:
                    if (v.number != 0) stored.push_back('1');
                    break;
                case FieldKind::Duration:
                    if (v.number != 0) stored = mspdi::formatDuration(std::llround(v.number));
                    break;
                default:
                    if (!mspdi::trim(raw).empty()) stored = formatNumber(v.number);
                    break;
            }
        }
        if (!stored.empty() && !p.fieldDefinition(f.id)) p.ensureFieldDefinition(f.id, f.name);
        t.setCustomValue(f.id, std::move(stored));
        return;
    }
    if (id == F::Name) {
        t.name = std::string(raw);
        return;
    }
    const FieldValue v = parseFieldValue(p, f, raw);
    auto asDate = [&]() -> OptDate {
        if (v.kind == FieldValue::Kind::Empty) return std::nullopt;
        return DateTime(v.number);
    };
    switch (id) {
        case F::ConstraintType: {
            const double c = v.number;
            if (c != std::floor(c) || c < 0 || c > 7) fail(f, "not a constraint type", raw);
            t.setConstraintType(static_cast<ConstraintType>(int(c)));
            return;
        }
        case F::PercentComplete:
            if (v.number < 0 || v.number > 100 || v.number != std::floor(v.number)) fail(f, "not 0 to 100", raw);
            t.percentComplete = int(v.number);
            return;
        case F::Milestone: t.milestone = v.number != 0; return;
        case F::Duration:
            if (v.number < 0) fail(f, "a negative duration", raw);
            t.duration = std::llround(v.number);
            return;
        // Typing a start or finish pins the task there, as the host's sheet does;
        // a task scheduled by hand simply takes the date.
        case F::Start:
        case F::Finish: {
            const OptDate d = asDate();
            if (!d) fail(f, "not a date", raw);
            if (t.manual) {
                (id == F::Start ? t.manualStart : t.manualFinish) = d;
                (id == F::Start ? t.start : t.finish) = d;
                // The other end never lies on the wrong side of the one typed.
                if (id == F::Start && t.finish && *t.finish < *d) t.manualFinish = t.finish = d;
                if (id == F::Finish && t.start && *t.start > *d) t.manualStart = t.start = d;
                return;
            }
            t.constraintType =
                id == F::Start ? ConstraintType::StartNoEarlierThan : ConstraintType::FinishNoEarlierThan;
            t.constraintDate = d;
            (id == F::Start ? t.start : t.finish) = d;
            return;
        }
        case F::ActualStart:
        case F::ActualFinish:
        case F::ConstraintDate:
        case F::Deadline: *builtinDate(t, id) = asDate(); return;
        default: break;
    }
    if (baselineSlots().count(id)) {
        *builtinDate(t, id) = asDate();
        return;
    }
    throw FieldValueError("the field " + f.name + " is calculated and cannot be written");
}

}  // namespace nodrava::schedule
