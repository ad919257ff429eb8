#pragma once
// How long a field's text is as the planner counts it, for the routines above the host.

#include "schedule/FieldValues.h"

namespace nodrava::host {

using schedule::characterCount;

}  // namespace nodrava::host
