#include "schedule/DateTime.h"

#include <cstdio>

namespace nodrava::schedule {

// Howard Hinnant's days-from-civil algorithm.
std::int64_t daysFromCivil(int year, int month, int day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), m, d};
}

DateTime makeDateTime(int year, int month, int day, int hour, int minute) {
    return daysFromCivil(year, month, day) * kMinutesPerCalendarDay + hour * 60 + minute;
}

std::int64_t dayOf(DateTime t) {
    return t >= 0 ? t / kMinutesPerCalendarDay : -((-t + kMinutesPerCalendarDay - 1) / kMinutesPerCalendarDay);
}

int minuteOfDay(DateTime t) { return static_cast<int>(t - dayOf(t) * kMinutesPerCalendarDay); }

int weekdayOf(DateTime t) {
    const std::int64_t d = dayOf(t);  // 1970-01-01 was a Thursday
    return static_cast<int>(((d % 7) + 7 + 4) % 7);
}

OptDate parseIsoDateTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM[:SS], or a bare YYYY-MM-DD.
    auto digits = [&](size_t pos, size_t n, int& out) {
        if (pos + n > text.size()) return false;
        int v = 0;
        for (size_t i = pos; i < pos + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            v = v * 10 + (text[i] - '0');
        }
        out = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!digits(0, 4, y) || text.size() < 10 || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' ||
        !digits(8, 2, d))
        return std::nullopt;
    if (text.size() > 10) {
        if (text[10] != 'T' || !digits(11, 2, h) || text.size() < 16 || text[13] != ':' || !digits(14, 2, mi))
            return std::nullopt;
        size_t end = 16;
        if (text.size() > 16) {
            if (text[16] != ':' || !digits(17, 2, s)) return std::nullopt;
            end = 19;
            if (text.size() > 19 && text[19] == '.') {  // fractions of a second
                end = 20;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            }
        }
        if (end != text.size()) return std::nullopt;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 24 || mi > 59 || s > 59) return std::nullopt;
    // 31 April and such; read for every date of every task, so without the calendar arithmetic.
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
    if (h == 24 && (mi != 0 || s != 0)) return std::nullopt;
    return makeDateTime(y, mo, d, h, mi) + (s >= 30 ? 1 : 0);
}

std::size_t formatIsoDateTime(DateTime t, char (&out)[kIsoDateTimeSize]) {
    const CivilDate c = civilFromDays(dayOf(t));
    const int m = minuteOfDay(t);
    if (c.year < 0 || c.year > 9999)
        return static_cast<std::size_t>(
            std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:00", c.year, c.month, c.day, m / 60, m % 60));
    // By hand: a save after a recalculation writes several of these for every task.
    auto two = [&](size_t at, int v) {
        out[at] = static_cast<char>('0' + v / 10);
        out[at + 1] = static_cast<char>('0' + v % 10);
    };
    two(0, c.year / 100);
    two(2, c.year % 100);
    out[4] = out[7] = '-';
    two(5, c.month);
    two(8, c.day);
    out[10] = 'T';
    two(11, m / 60);
    out[13] = out[16] = ':';
    two(14, m % 60);
    out[17] = out[18] = '0';
    out[19] = '\0';
    return 19;
}

std::string formatIsoDateTime(DateTime t) {
    char out[kIsoDateTimeSize];
    return std::string(out, formatIsoDateTime(t, out));
}

}  // namespace nodrava::schedule
