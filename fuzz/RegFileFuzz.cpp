// Registry exports: import into a fresh in-memory store, then export what came
// in. A refusal is fine; a crash or a hang is not.

#include "FuzzInput.h"
#include "host/HostError.h"
#include "profiles/RegFile.h"

using namespace nodrava::profiles;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Store store(":memory:");
    try {
        importRegText(store, nodrava::fuzz::text(data, size));
    } catch (const RegFileError&) {
        return 0;
    } catch (const nodrava::host::HostError&) {
        return 0;
    }
    for (const RegFormat format : {RegFormat::Version5, RegFormat::Version4}) {
        try {
            (void)exportRegText(store, Root::CurrentUser, "", format);
        } catch (const RegFileError&) {
            // a text the 8-bit format cannot hold
        }
    }
    return 0;
}
