#include "app/HostProbes.h"

namespace nodrava::app {

bool InEditMode(host::HostApplication& host) {
    try {
        host.editModeProbe(0);
        return false;
    } catch (...) {
        return true;
    }
}

}  // namespace nodrava::app
