#include "schedule/DateText.h"

#include <langinfo.h>
#include <locale.h>
#include <cctype>
#include <clocale>
#include <mutex>
#include <stdexcept>

namespace nodrava::schedule {

namespace {

constexpr const char* kFallbackPattern = "%m/%d/%Y";

std::mutex patternMutex;
std::string currentPattern;  // "" until first use

bool validPattern(std::string_view p) {
    bool d = false, m = false, y = false;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '%') {
            if (std::isdigit(static_cast<unsigned char>(p[i]))) return false;
            continue;
        }
        if (++i == p.size()) return false;
        switch (p[i]) {
            case 'd': d = true; break;
            case 'm': m = true; break;
            case 'Y': y = true; break;
            default: return false;
        }
    }
    return d && m && y;
}

// The locale's numeric date order with a four-digit year; the fallback when the
// locale writes month names or anything else this module does not read back.
std::string patternFromLocale() {
    std::string raw;
    if (locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr))) {
        if (const char* f = nl_langinfo_l(D_FMT, loc)) raw = f;
        freelocale(loc);
    }
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        char c = raw[++i];
        if (c == 'E' || c == 'O' || c == '-') {  // modifiers: keep the directive
            if (i + 1 == raw.size()) break;
            c = raw[++i];
        }
        switch (c) {
            case 'd':
            case 'e': out += "%d"; break;
            case 'm': out += "%m"; break;
            case 'y':
            case 'Y': out += "%Y"; break;
            case 'D': out += "%m/%d/%Y"; break;
            case 'F': out += "%Y-%m-%d"; break;
            default: return kFallbackPattern;
        }
    }
    return validPattern(out) ? out : std::string(kFallbackPattern);
}

std::string pattern() {
    std::lock_guard lock(patternMutex);
    if (currentPattern.empty()) currentPattern = patternFromLocale();
    return currentPattern;
}

void appendNumber(std::string& out, long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
    out += digits;
}

bool isSeparator(char c) { return c == '/' || c == '.' || c == '-' || c == ' ' || c == ','; }

// Reads up to maxDigits digits at text[pos].
bool readNumber(std::string_view text, size_t& pos, int maxDigits, int& value, int& digits) {
    value = 0;
    digits = 0;
    while (pos < text.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

void skipBlanks(std::string_view text, size_t& pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The time of day after a date: "8:00", "08:00:30", "5:30 PM". Seconds round
// to the nearest minute, as the files' dates do.
bool readTime(std::string_view text, size_t& pos, int& minutes) {
    int hour = 0, minute = 0, second = 0, digits = 0;
    if (!readNumber(text, pos, 2, hour, digits)) return false;
    if (pos >= text.size() || text[pos] != ':') return false;
    ++pos;
    if (!readNumber(text, pos, 2, minute, digits) || digits != 2) return false;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!readNumber(text, pos, 2, second, digits) || digits != 2) return false;
    }
    skipBlanks(text, pos);
    if (pos + 2 <= text.size()) {
        const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
        const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + 1])));
        if ((a == 'A' || a == 'P') && b == 'M') {
            if (hour < 1 || hour > 12) return false;
            hour = hour % 12 + (a == 'P' ? 12 : 0);
            pos += 2;
        }
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    minutes = hour * 60 + minute + (second >= 30 ? 1 : 0);
    return true;
}

OptDate parseWithPattern(std::string_view text, std::string_view p) {
    size_t pos = 0;
    int day = 0, month = 0, year = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '%') {
            const char c = p[++i];
            int value = 0, digits = 0;
            if (!readNumber(text, pos, c == 'Y' ? 4 : 2, value, digits)) return std::nullopt;
            if (c == 'd') day = value;
            else if (c == 'm') month = value;
            else {
                // Two-digit years as the desktop reads them: 00-29 this century.
                if (digits <= 2) value += value < 30 ? 2000 : 1900;
                year = value;
            }
            continue;
        }
        if (pos >= text.size()) return std::nullopt;
        if (text[pos] == p[i] || (isSeparator(p[i]) && isSeparator(text[pos]))) {
            ++pos;
            if (p[i] == ' ') skipBlanks(text, pos);
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(p[i]))) continue;
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    int minutes = 0;
    skipBlanks(text, pos);
    if (pos < text.size()) {
        if (!readTime(text, pos, minutes)) return std::nullopt;
        skipBlanks(text, pos);
        if (pos != text.size()) return std::nullopt;
    }
    return makeDateTime(year, month, day) + minutes;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

bool isNoDateText(std::string_view text) {
    text = trimmed(text);
    return text.size() == 2 && std::toupper(static_cast<unsigned char>(text[0])) == 'N' &&
           std::toupper(static_cast<unsigned char>(text[1])) == 'A';
}

std::string formatShortDate(DateTime t) {
    const CivilDate c = civilFromDays(dayOf(t));
    const std::string p = pattern();
    std::string out;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '%') {
            out += p[i];
            continue;
        }
        switch (p[++i]) {
            case 'd': appendNumber(out, c.day, 2); break;
            case 'm': appendNumber(out, c.month, 2); break;
            default: appendNumber(out, c.year, 4); break;
        }
    }
    return out;
}

std::string formatGeneralDate(DateTime t) {
    std::string out = formatShortDate(t);
    if (const int m = minuteOfDay(t); m != 0) {
        out += ' ';
        appendNumber(out, m / 60, 2);
        out += ':';
        appendNumber(out, m % 60, 2);
    }
    return out;
}

std::string formatShortDate(const OptDate& t) { return t ? formatShortDate(*t) : std::string(kNoDate); }
std::string formatGeneralDate(const OptDate& t) { return t ? formatGeneralDate(*t) : std::string(kNoDate); }

OptDate parseDateText(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    if (auto iso = parseIsoDateTime(text)) return iso;
    if (auto d = parseWithPattern(text, pattern())) return d;
    // The files' date-only form, whatever the locale's order.
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') return parseWithPattern(text, "%Y-%m-%d");
    return std::nullopt;
}

std::string datePattern() { return pattern(); }

void setDatePattern(std::string_view p) {
    if (!validPattern(p)) throw std::invalid_argument("date pattern needs %d, %m and %Y: " + std::string(p));
    std::lock_guard lock(patternMutex);
    currentPattern = std::string(p);
}

}  // namespace nodrava::schedule
