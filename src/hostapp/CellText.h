#pragma once
// How the sheet spells the values of a task: durations and slack in days,
// dates in the user's short form, the predecessor list. Parsing covers what a
// planner types into a Duration cell.

#include "schedule/Model.h"

#include <QString>

#include <optional>

namespace nodrava::hostapp {

// "5 days", "1 day", "2.5 days", "3 edays"; whole or one decimal place.
QString durationText(std::int64_t minutes, int minutesPerDay, int durationFormat);
// "0 days", "-2 days"; working minutes shown in days of the project.
QString slackText(std::int64_t minutes, int minutesPerDay);
// "Mon 07/01/26" in the user's locale; "NA" for an unset date.
QString dateText(const schedule::OptDate& date);
// "3,5FS+2 days,7SS" from the links into the task with this UID.
QString predecessorText(const schedule::Project& project, int successorUid);

// "5", "5d", "5 days", "2.5 d", "4h", "30m", "2w", "3 edays" to minutes (of work, or
// elapsed when the unit says so) and the unit's duration format. nullopt for text
// that is no duration or a negative one.
struct ParsedDuration {
    std::int64_t minutes = 0;
    int durationFormat = schedule::DurationFormat::Days;
};
std::optional<ParsedDuration> parseDuration(const QString& text, int minutesPerDay);

}  // namespace nodrava::hostapp
