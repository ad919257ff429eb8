#pragma once
// Yes/no questions to the host whose error is their answer.

#include "host/Host.h"

namespace nodrava::app {

// True while the user is editing a cell: the host refuses the probe call then.
bool InEditMode(host::HostApplication& host);

}  // namespace nodrava::app
