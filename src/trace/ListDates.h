#pragma once
// The date texts of the trace list: the short form the list shows and the
// general form a typed row carries (with the time of day unless it is midnight).
// Both read back through dateFromText.

#include "schedule/DateTime.h"

#include <string>
#include <string_view>

namespace nodrava::trace {

std::string shortDateText(schedule::DateTime t);    // "3/10/2026"
std::string generalDateText(schedule::DateTime t);  // "3/10/2026 5:00:00 PM", "3/10/2026"
// Either form back to a point in time; HostError 13 for any other text.
schedule::DateTime dateFromText(std::string_view text);

}  // namespace nodrava::trace
