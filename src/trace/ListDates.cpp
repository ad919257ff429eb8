#include "trace/ListDates.h"

#include "host/HostError.h"

#include <cstdio>
#include <regex>

namespace nodrava::trace {

using namespace schedule;

std::string shortDateText(DateTime t) {
    const CivilDate d = civilFromDays(dayOf(t));
    return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

std::string generalDateText(DateTime t) {
    const int m = minuteOfDay(t);
    if (m == 0) return shortDateText(t);
    int hour = m / 60 % 12;
    if (hour == 0) hour = 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, " %d:%02d:00 %s", hour, m % 60, m < 720 ? "AM" : "PM");
    return shortDateText(t) + buf;
}

DateTime dateFromText(std::string_view text) {
    static const std::regex form(R"(\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*)");
    std::cmatch m;
    if (!std::regex_match(text.data(), text.data() + text.size(), m, form))
        throw host::HostError(host::HostErrorCode::TypeMismatch, "Type mismatch");
    const int month = std::stoi(m[1]), day = std::stoi(m[2]), year = std::stoi(m[3]);
    int hour = m[4].matched ? std::stoi(m[4]) : 0;
    const int minute = m[5].matched ? std::stoi(m[5]) : 0;
    if (m[7].matched) {
        const bool pm = m[7].str()[0] == 'P' || m[7].str()[0] == 'p';
        if (hour < 1 || hour > 12) throw host::HostError(host::HostErrorCode::TypeMismatch, "Type mismatch");
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59)
        throw host::HostError(host::HostErrorCode::TypeMismatch, "Type mismatch");
    const CivilDate back = civilFromDays(daysFromCivil(year, month, day));
    if (back.day != day) throw host::HostError(host::HostErrorCode::TypeMismatch, "Type mismatch");
    return makeDateTime(year, month, day, hour, minute);
}

}  // namespace nodrava::trace
