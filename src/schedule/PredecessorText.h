#pragma once
// The predecessor list as the host shows it in the task sheet: "3,5FS+2 days,7SS".
// Each entry is the predecessor's ID, then the link type when it is not a plain
// finish-to-start link or when a lag follows, then the lag in the link's own
// unit ("+2 days", "-1 ehr", "+50%"). The same units read and write durations.

#include "schedule/Model.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::schedule {

struct PredecessorTextError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// A lag or duration as the user typed it: a number in a display unit.
struct DurationValue {
    double amount = 0;
    int format = DurationFormat::Days;  // DurationFormat code
};

// "2 days", "1 day", "0.5 edays", "3 hrs", "50%": amount with up to two decimals.
std::string formatDurationValue(const DurationValue& value);
// Minutes (working or elapsed, by the unit) shown in `format`.
DurationValue durationInUnit(double minutes, int format, const Project& project);
// The minutes a value stands for (percent values are not minutes: callers handle them).
double durationMinutes(const DurationValue& value, const Project& project);
// "2", "2d", "2 days", "-1.5 ewks", "30m", "50%". A bare number is in `defaultFormat`.
// Throws PredecessorTextError for text that is not a duration.
DurationValue parseDurationValue(std::string_view text, int defaultFormat = DurationFormat::Days);

// A link's lag as stored (LinkLag in tenths of a minute, or whole percent) and back.
DurationValue linkLagValue(const Link& link, const Project& project);
void setLinkLag(Link& link, const DurationValue& lag, const Project& project);

// One entry of a predecessor list.
struct PredecessorEntry {
    long id = 0;  // the predecessor's row number
    LinkType type = LinkType::FS;
    DurationValue lag;
};

std::string formatPredecessorEntry(const PredecessorEntry& entry);
// The entries of `successor`'s links, in the order given, joined by ",".
std::string formatPredecessorList(const std::vector<PredecessorEntry>& entries);
// Reads "3,5FS+2 days,7SS" (blanks allowed around the parts; "" is no entry).
// Throws PredecessorTextError naming the entry that cannot be read.
std::vector<PredecessorEntry> parsePredecessorList(std::string_view text);

}  // namespace nodrava::schedule
