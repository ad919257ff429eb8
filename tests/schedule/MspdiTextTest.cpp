// The values of a Project XML file as text: the usual forms are read on a
// short path, and every other form must read exactly as the general one does.

#include "schedule/DateTime.h"
#include "schedule/MspdiText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace nodrava::schedule;
using namespace nodrava::schedule::mspdi;

TEST(MspdiText, WholeNumbersAndNumbers) {
    const struct {
        const char* text;
        std::optional<std::int64_t> whole;
        std::optional<double> number;
    } cases[] = {
        {"0", 0, 0.0},
        {"-1", -1, -1.0},
        {"91200", 91200, 91200.0},
        {"007", 7, 7.0},
        {" 12\n", 12, 12.0},
        {"+5", 5, 5.0},
        {"-", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, 1.5},
        {"12a", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {"9223372036854775807", INT64_MAX, 9223372036854775807.0},
        {"9223372036854775808", std::nullopt, 9223372036854775808.0},
        {"123456789012345678", 123456789012345678, 123456789012345678.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseInt(c.text), c.whole);
        EXPECT_EQ(parseNumber(c.text), c.number);
    }
    const auto negativeZero = parseNumber("-0");
    ASSERT_TRUE(negativeZero);
    EXPECT_TRUE(std::signbit(*negativeZero));
    for (const char* text : {"1", "true", " 1 "}) EXPECT_EQ(parseFlag(text), true) << text;
    for (const char* text : {"0", "false"}) EXPECT_EQ(parseFlag(text), false) << text;
    for (const char* text : {"2", "", "yes", "01"}) EXPECT_EQ(parseFlag(text), std::nullopt) << text;
}

TEST(MspdiText, DatesHaveTheirMonthsDays) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"2024-02-29T08:00:00", true},  {"2023-02-29T08:00:00", false}, {"1900-02-29T08:00:00", false},
        {"2000-02-29T08:00:00", true},  {"0000-02-29T08:00:00", true},  {"2024-04-30T17:00:00", true},
        {"2024-04-31T17:00:00", false}, {"2024-12-31", true},           {"2024-13-01T08:00:00", false},
        {"2024-01-00T08:00:00", false}, {"2024-01-31T24:00:00", true},  {"2024-01-31T24:01:00", false},
    };
    for (const auto& c : cases) EXPECT_EQ(parseIsoDateTime(c.text).has_value(), c.valid) << c.text;
    EXPECT_EQ(parseIsoDateTime("2024-02-29T08:00:00"), makeDateTime(2024, 2, 29, 8));
    EXPECT_EQ(parseIsoDateTime("2024-12-31T23:59:30"), makeDateTime(2024, 12, 31, 23, 59) + 1);
}
