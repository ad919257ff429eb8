#pragma once
// Handlers of the profile windows run under this: an error they raise (a store
// that cannot be written, a field the host does not know) reaches the error
// dialog instead of ending the program from inside the event loop.

#include "host/ErrorDescription.h"
#include "shell/QtUi.h"

namespace nodrava::profiles {

template <typename Fn>
void runReported(const char* procedure, const char* module, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        shell::QtUi ui;
        host::reportCurrentError(ui, "0", procedure, module);
    }
}

}  // namespace nodrava::profiles
