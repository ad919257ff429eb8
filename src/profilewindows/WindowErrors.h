#pragma once
// Handlers of the profile windows run under this: an error they raise (a store
// that cannot be written, a field the host does not know) reaches the error
// dialog instead of ending the program from inside the event loop.

#include "shell/SlotGuard.h"

#include <utility>

namespace nodrava::profiles {

template <typename Fn>
void runReported(const char* procedure, const char* module, Fn&& fn) {
    shell::guarded(procedure, module, std::forward<Fn>(fn))();
}

}  // namespace nodrava::profiles
