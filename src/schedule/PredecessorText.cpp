#include "schedule/PredecessorText.h"
#include "schedule/ShownText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace nodrava::schedule {

namespace {

namespace DF = DurationFormat;

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

std::string lower(std::string_view t) {
    std::string s(t);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A unit with no format set (21, 53) shows in days, as new tasks do.
int displayFormat(int format) {
    const int b = DF::base(format);
    return (b >= DF::Minutes && b <= DF::ElapsedMonths) || b == DF::Percent || b == DF::ElapsedPercent ? b : DF::Days;
}

double minutesPerUnit(int format, const Project& p) {
    switch (displayFormat(format)) {
        case DF::Minutes:
        case DF::ElapsedMinutes: return 1;
        case DF::Hours:
        case DF::ElapsedHours: return 60;
        case DF::Days: return p.minutesPerDay;
        case DF::ElapsedDays: return 1440;
        case DF::Weeks: return p.minutesPerWeek;
        case DF::ElapsedWeeks: return 10080;
        case DF::Months: return double(p.daysPerMonth) * p.minutesPerDay;
        case DF::ElapsedMonths: return 43200;
        default: return 1;
    }
}

const char* unitName(int format, bool plural) {
    switch (displayFormat(format)) {
        case DF::Minutes: return plural ? "mins" : "min";
        case DF::ElapsedMinutes: return plural ? "emins" : "emin";
        case DF::Hours: return plural ? "hrs" : "hr";
        case DF::ElapsedHours: return plural ? "ehrs" : "ehr";
        case DF::Weeks: return plural ? "wks" : "wk";
        case DF::ElapsedWeeks: return plural ? "ewks" : "ewk";
        case DF::Months: return plural ? "mons" : "mon";
        case DF::ElapsedMonths: return plural ? "emons" : "emon";
        case DF::ElapsedDays: return plural ? "edays" : "eday";
        default: return plural ? "days" : "day";
    }
}

int unitFromWord(std::string_view word, int defaultFormat) {
    const std::string w = lower(word);
    if (w.empty()) return displayFormat(defaultFormat);
    if (w == "%") return DF::Percent;
    if (w == "e%") return DF::ElapsedPercent;
    const bool elapsed = w.size() > 1 && w[0] == 'e';
    const std::string u = elapsed ? w.substr(1) : w;
    auto one = [&](int working, int el) { return elapsed ? el : working; };
    if (u == "m" || u == "min" || u == "mins" || u == "minute" || u == "minutes")
        return one(DF::Minutes, DF::ElapsedMinutes);
    if (u == "h" || u == "hr" || u == "hrs" || u == "hour" || u == "hours") return one(DF::Hours, DF::ElapsedHours);
    if (u == "d" || u == "dy" || u == "day" || u == "days") return one(DF::Days, DF::ElapsedDays);
    if (u == "w" || u == "wk" || u == "wks" || u == "week" || u == "weeks") return one(DF::Weeks, DF::ElapsedWeeks);
    if (u == "mo" || u == "mon" || u == "mons" || u == "month" || u == "months")
        return one(DF::Months, DF::ElapsedMonths);
    return -1;
}

// Up to two decimals, trailing zeros dropped: 2, 1.5, 0.25.
std::string formatAmount(double amount) {
    const double r = std::round(amount * 100) / 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", r == 0 ? 0.0 : r);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

const char* typeName(LinkType t) {
    switch (t) {
        case LinkType::FF: return "FF";
        case LinkType::SF: return "SF";
        case LinkType::SS: return "SS";
        default: return "FS";
    }
}

}  // namespace

std::string formatDurationValue(const DurationValue& value) {
    std::string s = formatAmount(value.amount);
    const int f = displayFormat(value.format);
    if (f == DF::Percent) return s + "%";
    if (f == DF::ElapsedPercent) return s + "e%";
    return s + " " + unitName(f, std::fabs(value.amount) != 1);
}

DurationValue durationInUnit(double minutes, int format, const Project& project) {
    const int f = displayFormat(format);
    return {minutes / minutesPerUnit(f, project), f};
}

double durationMinutes(const DurationValue& value, const Project& project) {
    return value.amount * minutesPerUnit(value.format, project);
}

DurationValue parseDurationValue(std::string_view text, int defaultFormat) {
    const std::string_view t = trimmed(text);
    size_t pos = 0;
    if (pos < t.size() && t[pos] == '+') ++pos;
    double amount = 0;
    const auto [end, ec] = std::from_chars(t.data() + pos, t.data() + t.size(), amount);
    if (ec != std::errc() || !std::isfinite(amount))
        throw PredecessorTextError("not a duration: \"" + shownValue(text) + "\"");
    const int unit = unitFromWord(trimmed(std::string_view(end, t.data() + t.size() - end)), defaultFormat);
    if (unit < 0) throw PredecessorTextError("unknown duration unit in \"" + shownValue(text) + "\"");
    return {amount, unit};
}

DurationValue linkLagValue(const Link& link, const Project& project) {
    const int f = displayFormat(link.lagFormat);
    if (DF::isPercent(f)) return {double(link.linkLag), f};
    return durationInUnit(link.linkLag / 10.0, f, project);
}

void setLinkLag(Link& link, const DurationValue& lag, const Project& project) {
    const int f = displayFormat(lag.format);
    link.lagFormat = f;
    link.linkLag = DF::isPercent(f) ? std::llround(lag.amount) : std::llround(durationMinutes(lag, project) * 10);
}

std::string formatPredecessorEntry(const PredecessorEntry& e) {
    std::string s = std::to_string(e.id);
    const bool lag = formatAmount(e.lag.amount) != "0";
    if (e.type != LinkType::FS || lag) s += typeName(e.type);
    if (lag) {
        if (e.lag.amount >= 0) s += '+';
        s += formatDurationValue(e.lag);
    }
    return s;
}

std::string formatPredecessorList(const std::vector<PredecessorEntry>& entries) {
    std::string s;
    for (const auto& e : entries) {
        if (!s.empty()) s += ',';
        s += formatPredecessorEntry(e);
    }
    return s;
}

std::vector<PredecessorEntry> parsePredecessorList(std::string_view text) {
    std::vector<PredecessorEntry> out;
    if (trimmed(text).empty()) return out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string_view raw = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const std::string_view part = trimmed(raw);
        auto bad = [&] { return PredecessorTextError("cannot read predecessor \"" + shownValue(part) + "\""); };
        PredecessorEntry e;
        size_t pos = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), e.id);
        if (ec != std::errc() || e.id <= 0) throw bad();
        pos = end - part.data();
        if (pos + 2 <= part.size() && std::isalpha(static_cast<unsigned char>(part[pos]))) {
            const std::string t = lower(part.substr(pos, 2));
            if (t == "fs") e.type = LinkType::FS;
            else if (t == "ss") e.type = LinkType::SS;
            else if (t == "ff") e.type = LinkType::FF;
            else if (t == "sf") e.type = LinkType::SF;
            else throw bad();
            pos += 2;
        }
        const std::string_view rest = trimmed(part.substr(pos));
        if (!rest.empty()) {
            if (rest[0] != '+' && rest[0] != '-') throw bad();
            try {
                e.lag = parseDurationValue(rest);
            } catch (const PredecessorTextError&) {
                throw bad();
            }
        }
        out.push_back(e);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace nodrava::schedule
