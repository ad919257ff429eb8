#include "host/ErrorDescription.h"
#include "host/HostError.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

using namespace nodrava;

namespace {

// Every caller reports a failure the same way, whatever raised it.
TEST(ErrorDescription, EveryKindOfFailureAsNumberAndText) {
    const struct {
        std::function<void()> raise;
        const char* described;
    } cases[] = {
        {[] { throw host::HostError(424, "Object required"); }, "424-Object required"},
        {[] { throw std::bad_alloc(); }, "7-Out of memory"},
        {[] { throw std::runtime_error("disk full"); }, "1004-disk full"},
        {[] { throw 42; }, "1004-Application-defined or object-defined error"},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            FAIL() << "nothing raised";
        } catch (...) {
            EXPECT_EQ(host::currentErrorDescription(), c.described);
        }
    }
    EXPECT_EQ(host::errorDescription(std::bad_alloc()), "7-Out of memory");
    EXPECT_EQ(host::errorDescription(5, "Invalid procedure call"), "5-Invalid procedure call");
}

}  // namespace
