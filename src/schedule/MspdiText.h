#pragma once
// The text forms Project XML files use for numbers, flags, durations and times of
// day, shared by the reader and the writer so that what one writes the other reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nodrava::schedule::mspdi {

constexpr const char* kNamespace = "http://schemas.microsoft.com/project";

std::string_view trim(std::string_view s);

std::optional<std::int64_t> parseInt(std::string_view text);
std::optional<double> parseNumber(std::string_view text);
// "0"/"1" (also "false"/"true").
std::optional<bool> parseFlag(std::string_view text);

// ISO 8601 durations as the files write them ("PT8H0M0S", "-PT4H48M0S", "P1DT2H").
// Answers whole minutes (seconds rounded); nullopt for text that is no duration.
std::optional<std::int64_t> parseDurationMinutes(std::string_view text);
std::string formatDuration(std::int64_t minutes);

// "08:00:00" -> 480. "24:00:00" is midnight at the end of the day.
std::optional<int> parseTimeOfDay(std::string_view text);
std::string formatTimeOfDay(int minutes);

// Position of an element among its siblings in the file's schema order; -1 when
// the element is not in the list. Used to place an element written for the first time.
int taskElementRank(std::string_view name);
int projectElementRank(std::string_view name);

}  // namespace nodrava::schedule::mspdi
