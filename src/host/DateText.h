#pragma once
// The short and general date forms as the host shows and reads them, for the
// routines above the host.

#include "schedule/DateText.h"

namespace nodrava::host {

using schedule::formatGeneralDate;
using schedule::formatShortDate;
using schedule::parseDateText;

}  // namespace nodrava::host
