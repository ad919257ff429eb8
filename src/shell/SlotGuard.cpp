#include "shell/SlotGuard.h"

#include "host/ErrorDescription.h"
#include "shell/QtUi.h"

namespace nodrava::shell {

void reportEscaped(std::exception_ptr error, std::string_view procedureName, std::string_view moduleName) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        QtUi ui;
        host::reportCurrentError(ui, "0", procedureName, moduleName);
    }
}

}  // namespace nodrava::shell
