#include "schedule/DateText.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace nodrava::schedule;

// Runs first: the pattern comes from the environment's locale on first use.
TEST(DateText, PatternFromThePosixLocaleHasAFourDigitYear) {
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(datePattern(), "%m/%d/%Y");
    EXPECT_EQ(formatShortDate(makeDateTime(2026, 12, 24)), "12/24/2026");
}

TEST(DateText, WhatIsWrittenReadsBackInEveryDateOrder) {
    const DateTime dates[] = {makeDateTime(2018, 10, 18, 8), makeDateTime(2024, 2, 29),
                              makeDateTime(1999, 1, 2, 23, 59), makeDateTime(2100, 12, 31, 0, 1),
                              makeDateTime(1905, 6, 30, 12, 30)};
    for (const char* pattern : {"%m/%d/%Y", "%d.%m.%Y", "%Y-%m-%d", "%d/%m/%Y"}) {
        setDatePattern(pattern);
        for (DateTime d : dates) {
            SCOPED_TRACE(std::string(pattern) + " " + formatGeneralDate(d));
            EXPECT_EQ(parseDateText(formatGeneralDate(d)), d);
            EXPECT_EQ(parseDateText(formatShortDate(d)), d - minuteOfDay(d));
        }
    }
    setDatePattern("%m/%d/%Y");
}

TEST(DateText, GeneralDateShowsTheTimeOnlyWhenNotMidnight) {
    setDatePattern("%d.%m.%Y");
    EXPECT_EQ(formatGeneralDate(makeDateTime(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(formatGeneralDate(makeDateTime(2024, 3, 5, 17, 5)), "05.03.2024 17:05");
    EXPECT_EQ(formatShortDate(makeDateTime(2024, 3, 5, 17, 5)), "05.03.2024");
    setDatePattern("%m/%d/%Y");
}

TEST(DateText, UnsetIsNA) {
    EXPECT_EQ(formatGeneralDate(OptDate{}), "NA");
    EXPECT_EQ(formatShortDate(OptDate{}), "NA");
    EXPECT_TRUE(isNoDateText(" na "));
    EXPECT_FALSE(isNoDateText("NAN"));
    EXPECT_EQ(parseDateText("NA"), std::nullopt);  // the caller decides what NA means
}

TEST(DateText, ReadsTheFormsAUserTypes) {
    setDatePattern("%m/%d/%Y");
    const struct {
        const char* text;
        DateTime want;
    } cases[] = {
        {"3/5/2024", makeDateTime(2024, 3, 5)},
        {" 03/05/2024 08:00 ", makeDateTime(2024, 3, 5, 8)},
        {"3/5/2024 5:30 PM", makeDateTime(2024, 3, 5, 17, 30)},
        {"3/5/2024 12:00 AM", makeDateTime(2024, 3, 5)},
        {"3/5/2024 8:00:40", makeDateTime(2024, 3, 5, 8, 1)},
        {"3-5-2024", makeDateTime(2024, 3, 5)},
        {"3/5/24", makeDateTime(2024, 3, 5)},
        {"3/5/75", makeDateTime(1975, 3, 5)},
        {"2018-10-18T08:00:00", makeDateTime(2018, 10, 18, 8)},
        {"2018-10-18", makeDateTime(2018, 10, 18)},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDateText(c.text), c.want) << c.text;
}

TEST(DateText, RefusesWhatIsNotADate) {
    setDatePattern("%m/%d/%Y");
    for (const char* text : {"", "   ", "tomorrow", "13/1/2024", "2/30/2023", "2/29/2023", "0/1/2024", "1/2/2024 25:00",
                             "1/2/2024 8:60", "1/2/2024 8", "1/2/2024 x", "1/2", "1/2/2024 13:00 PM"})
        EXPECT_EQ(parseDateText(text), std::nullopt) << '"' << text << '"';
}

TEST(DateText, PatternsOtherThanDayMonthYearAreRefused) {
    setDatePattern("%m/%d/%Y");
    EXPECT_THROW(setDatePattern("%b %d %Y"), std::invalid_argument);
    EXPECT_THROW(setDatePattern("%d/%m"), std::invalid_argument);
    EXPECT_EQ(datePattern(), "%m/%d/%Y");
}
