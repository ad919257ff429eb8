#pragma once
// The sample schedules saved by planning tools lie beside the clone (../shared,
// NODRAVA_SHARED_DIR). A plain clone has none: the tests that read them are
// skipped, saying why, instead of failing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace nodrava::testing {

inline bool sharedDataPresent() {
    return std::filesystem::is_directory(std::filesystem::path(NODRAVA_SHARED_DIR) / "data" / "mspdi");
}
// Whether a path names a file of the sample schedules.
inline bool isSharedData(const std::string& path) { return path.rfind(NODRAVA_SHARED_DIR, 0) == 0; }

}  // namespace nodrava::testing

// First in a test body or SetUp.
#define SKIP_WITHOUT_SHARED_DATA()                                                               \
    do {                                                                                         \
        if (!::nodrava::testing::sharedDataPresent())                                            \
            GTEST_SKIP() << "the sample schedules are absent: " NODRAVA_SHARED_DIR               \
                            "/data/mspdi (beside the clone, or cmake -DNODRAVA_SHARED_DIR=DIR)"; \
    } while (0)
