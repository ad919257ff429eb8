#pragma once
// What Tools > Nodrava does, as the host macro would: create the entry object,
// hand it the host application and call Show.

#include "hostapp/HostWindow.h"

namespace nodrava::hostapp {

HostWindow::Launcher nodravaLauncher();

}  // namespace nodrava::hostapp
