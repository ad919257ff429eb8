#pragma once
// Dates as the host shows and reads them: the short date (date only) and the
// general date (date, plus the time of day when it is not midnight), in the
// user's date order, and "NA" for an unset date. Every date text in the system
// is made and read here, so what is written can always be read back.

#include "schedule/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace nodrava::schedule {

inline constexpr std::string_view kNoDate = "NA";

// "NA" in any letter case, blanks around it allowed.
bool isNoDateText(std::string_view text);

std::string formatShortDate(DateTime t);
std::string formatGeneralDate(DateTime t);
// "NA" for an unset date.
std::string formatShortDate(const OptDate& t);
std::string formatGeneralDate(const OptDate& t);

// Reads a short or general date (the time may carry seconds and AM/PM) and the
// files' own "2018-10-18T08:00:00" form. nullopt for text that is not a date,
// "NA" included: callers decide what "NA" means.
OptDate parseDateText(std::string_view text);

// The date order in use as a pattern of %d, %m and %Y with separators
// ("%m/%d/%Y"). Taken from the user's locale (LC_TIME) on first use; a two-digit
// year there is widened to four digits so that no date is lost.
std::string datePattern();
// Replaces the pattern (tests, a user setting). Only %d, %m, %Y and literal
// characters are allowed; anything else throws std::invalid_argument.
void setDatePattern(std::string_view pattern);

}  // namespace nodrava::schedule
