// Predecessor lists as typed in the task sheet: what reads must write back to
// text that reads again as the same entries.

#include "FuzzInput.h"
#include "schedule/PredecessorText.h"

#include <cstdio>

using namespace nodrava::schedule;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<PredecessorEntry> entries;
    try {
        entries = parsePredecessorList(nodrava::fuzz::text(data, size));
    } catch (const PredecessorTextError&) {
        return 0;
    }
    const std::string written = formatPredecessorList(entries);
    std::vector<PredecessorEntry> again;
    try {
        again = parsePredecessorList(written);
    } catch (const PredecessorTextError& e) {
        std::fprintf(stderr, "\"%s\" does not read back: %s\n", written.c_str(), e.what());
        std::abort();
    }
    if (again.size() != entries.size()) std::abort();
    for (size_t i = 0; i < entries.size(); ++i)
        if (again[i].id != entries[i].id || again[i].type != entries[i].type) std::abort();
    return 0;
}
