#pragma once
// Outside text as messages and listings show it (control characters escaped,
// long values cut), for the routines above the host.

#include "schedule/ShownText.h"

namespace nodrava::host {

using schedule::escapedText;
using schedule::kShownValueLimit;
using schedule::shownValue;

}  // namespace nodrava::host
