#include "schedule/CompactOptional.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

using namespace nodrava::schedule;

namespace {

using Opt = CompactOptional<std::int64_t>;

// The values the comparisons are checked over: unset, the lowest value that is
// not the marker, and some ordinary ones.
const std::vector<std::optional<std::int64_t>>& samples() {
    static const std::vector<std::optional<std::int64_t>> s = {
        std::nullopt, std::numeric_limits<std::int64_t>::min() + 1, -1, 0, 7, std::numeric_limits<std::int64_t>::max()};
    return s;
}

}  // namespace

TEST(CompactOptional, ComparesAsStdOptionalDoes) {
    for (const auto& a : samples()) {
        const Opt x(a);
        EXPECT_EQ(x.has_value(), a.has_value());
        EXPECT_EQ(x == std::nullopt, a == std::nullopt);
        EXPECT_EQ(x < std::nullopt, a < std::nullopt);
        EXPECT_EQ(x > std::nullopt, a > std::nullopt);
        EXPECT_EQ(std::nullopt < x, std::nullopt < a);
        for (const auto& b : samples()) {
            const Opt y(b);
            SCOPED_TRACE(::testing::Message()
                         << (a ? std::to_string(*a) : "unset") << " vs " << (b ? std::to_string(*b) : "unset"));
            EXPECT_EQ(x == y, a == b);
            EXPECT_EQ(x != y, a != b);
            EXPECT_EQ(x < y, a < b);
            EXPECT_EQ(x <= y, a <= b);
            EXPECT_EQ(x > y, a > b);
            EXPECT_EQ(x >= y, a >= b);
            if (!b) continue;
            // Against a plain value, on either side.
            EXPECT_EQ(x == *b, a == *b);
            EXPECT_EQ(*b == x, *b == a);
            EXPECT_EQ(x != *b, a != *b);
            EXPECT_EQ(x < *b, a < *b);
            EXPECT_EQ(*b < x, *b < a);
            EXPECT_EQ(x >= *b, a >= *b);
            EXPECT_EQ(*b >= x, *b >= a);
        }
    }
    // Sorted as a list of std::optional sorts: unset first.
    std::vector<Opt> sorted;
    for (const auto& a : samples()) sorted.insert(sorted.begin(), Opt(a));
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i].asOptional(), samples()[i]) << i;
}

TEST(CompactOptional, HoldsAndDropsAValueAsStdOptionalDoes) {
    Opt x;
    EXPECT_FALSE(x);
    EXPECT_THROW((void)x.value(), std::bad_optional_access);
    EXPECT_EQ(x.value_or(-5), -5);
    EXPECT_EQ(x.asOptional(), std::nullopt);

    x = 0;  // zero is a value, not unset
    ASSERT_TRUE(x);
    EXPECT_EQ(*x, 0);
    *x += 480;
    EXPECT_EQ(x.value(), 480);
    EXPECT_EQ(x.value_or(-5), 480);
    EXPECT_EQ(x.asOptional(), std::optional<std::int64_t>(480));

    x = std::nullopt;
    EXPECT_FALSE(x.has_value());
    EXPECT_EQ(x.emplace(-3), -3);
    x.reset();
    EXPECT_FALSE(x.has_value());
    x = {};
    EXPECT_FALSE(x.has_value());
}

TEST(CompactOptional, PrintsAsStdOptionalInTestMessages) {
    EXPECT_EQ(::testing::PrintToString(Opt(42)), ::testing::PrintToString(std::optional<std::int64_t>(42)));
    EXPECT_EQ(::testing::PrintToString(Opt()), ::testing::PrintToString(std::optional<std::int64_t>()));
}
