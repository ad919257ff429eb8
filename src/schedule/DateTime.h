#pragma once
// Points in time as the schedule keeps them: local wall-clock minutes, no zone.

#include "CompactOptional.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nodrava::schedule {

// Minutes since 1970-01-01T00:00 local wall-clock time. Negative before 1970.
using DateTime = std::int64_t;
// A date that may be unset; the host spells an unset date "NA".
using OptDate = CompactOptional<DateTime>;
static_assert(sizeof(OptDate) == sizeof(DateTime));

constexpr std::int64_t kMinutesPerCalendarDay = 1440;

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

// Days since 1970-01-01 for a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(int year, int month, int day);
CivilDate civilFromDays(std::int64_t days);

DateTime makeDateTime(int year, int month, int day, int hour = 0, int minute = 0);
// Whole days since 1970-01-01 of the day holding `t`, and the minute of that day (0..1439).
std::int64_t dayOf(DateTime t);
int minuteOfDay(DateTime t);
// 0 = Sunday .. 6 = Saturday.
int weekdayOf(DateTime t);

// "2018-10-18T08:00:00" as the XML files write it. Seconds are rounded to the
// nearest minute. Returns nullopt for text that is not such a date.
OptDate parseIsoDateTime(std::string_view text);
std::string formatIsoDateTime(DateTime t);
// The same into `out` without allocating; answers its length (19 for the years 0 to 9999).
constexpr std::size_t kIsoDateTimeSize = 40;
std::size_t formatIsoDateTime(DateTime t, char (&out)[kIsoDateTimeSize]);

}  // namespace nodrava::schedule
