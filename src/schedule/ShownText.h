#pragma once
// Text that came from outside (a file, the command line) as a message or a
// listing shows it: control characters escaped, so that a terminal never acts
// on an escape sequence planted in a name, and, for values quoted in errors,
// cut after `limit` characters with an ellipsis, so a 5 MB value is not
// echoed whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace nodrava::schedule {

inline constexpr std::size_t kShownValueLimit = 80;

// Control characters as \n, \r, \t or \xNN; everything else (UTF-8 included) as it is.
std::string escapedText(std::string_view text);
// escapedText, cut after `limit` characters with "…" when longer.
std::string shownValue(std::string_view text, std::size_t limit = kShownValueLimit);

}  // namespace nodrava::schedule
