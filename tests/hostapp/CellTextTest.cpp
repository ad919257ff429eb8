#include "hostapp/CellText.h"

#include <gtest/gtest.h>

namespace nodrava::hostapp {
namespace {

namespace DF = schedule::DurationFormat;

TEST(CellText, DurationsReadAsPlannersTypeThem) {
    struct Case {
        const char* text;
        std::int64_t minutes;
        int format;
    } cases[] = {
        {"5", 5 * 480, DF::Days},       {"5d", 5 * 480, DF::Days},    {" 2.5 days ", 1200, DF::Days},
        {"1,5 d", 720, DF::Days},       {"4h", 240, DF::Hours},       {"30 mins", 30, DF::Minutes},
        {"2w", 2 * 5 * 480, DF::Weeks}, {"3 edays", 3 * 1440, DF::ElapsedDays},
        {"0", 0, DF::Days},             {"1 day?", 480, DF::Days},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDuration(QString::fromLatin1(c.text), 480);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->minutes, c.minutes) << c.text;
        EXPECT_EQ(parsed->durationFormat, c.format) << c.text;
    }
    for (const char* bad : {"", "abc", "-2", "5 years", "2d3"})
        EXPECT_FALSE(parseDuration(QString::fromLatin1(bad), 480)) << bad;
}

TEST(CellText, DurationsShowInTheirUnitAndReadBack) {
    EXPECT_EQ(durationText(480, 480, DF::Days), "1 day");
    EXPECT_EQ(durationText(1200, 480, DF::Days), "2.5 days");
    EXPECT_EQ(durationText(0, 480, DF::Days), "0 days");
    EXPECT_EQ(durationText(240, 480, DF::Hours), "4 hrs");
    EXPECT_EQ(durationText(3 * 1440, 480, DF::ElapsedDays), "3 edays");
    EXPECT_EQ(slackText(-960, 480), "-2 days");
    // A 7.5-hour day: the text is in that project's days.
    EXPECT_EQ(durationText(900, 450, DF::Days), "2 days");
    for (const auto& text : {durationText(1200, 480, DF::Days), durationText(240, 480, DF::Hours)}) {
        const auto back = parseDuration(text, 480);
        ASSERT_TRUE(back) << text.toStdString();
        EXPECT_EQ(durationText(back->minutes, 480, back->durationFormat), text);
    }
}

}  // namespace
}  // namespace nodrava::hostapp
