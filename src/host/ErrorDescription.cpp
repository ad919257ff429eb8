#include "host/ErrorDescription.h"

#include "host/HostError.h"
#include "host/Ui.h"

#include <new>

namespace nodrava::host {

std::string errorDescription(long number, std::string_view text) {
    return std::to_string(number) + "-" + std::string(text);
}

std::string errorDescription(const std::exception& e) {
    if (const auto* h = dynamic_cast<const HostError*>(&e)) return errorDescription(h->number(), h->text());
    if (dynamic_cast<const std::bad_alloc*>(&e)) return errorDescription(7, "Out of memory");
    return errorDescription(HostErrorCode::ApplicationDefined, e.what());
}

std::string currentErrorDescription() {
    try {
        throw;
    } catch (const std::exception& e) {
        return errorDescription(e);
    } catch (...) {
        return errorDescription(HostErrorCode::ApplicationDefined, "Application-defined or object-defined error");
    }
}

void reportCurrentError(Ui& ui, std::string_view line, std::string_view procedure, std::string_view module) {
    ui.reportError(line, currentErrorDescription(), procedure, module);
}

}  // namespace nodrava::host
