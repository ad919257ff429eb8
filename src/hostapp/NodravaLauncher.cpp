#include "hostapp/NodravaLauncher.h"

#include "app/Nodrava.h"

namespace nodrava::hostapp {

HostWindow::Launcher nodravaLauncher() {
    return [](host::BuiltinApplication& host) {
        app::Nodrava entry(host);
        entry.AppInstance(&host);
        entry.Show();
    };
}

}  // namespace nodrava::hostapp
