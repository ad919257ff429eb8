#include "schedule/PredecessorText.h"

#include <gtest/gtest.h>

using namespace nodrava::schedule;
namespace DF = DurationFormat;

TEST(PredecessorText, EntriesInTheHostsForm) {
    const struct {
        PredecessorEntry entry;
        const char* text;
    } cases[] = {
        {{3, LinkType::FS, {0, DF::Days}}, "3"},
        {{5, LinkType::FS, {2, DF::Days}}, "5FS+2 days"},
        {{7, LinkType::SS, {0, DF::Days}}, "7SS"},
        {{4, LinkType::FF, {-1, DF::Days}}, "4FF-1 day"},
        {{2, LinkType::SF, {1.5, DF::ElapsedDays}}, "2SF+1.5 edays"},
        {{8, LinkType::FS, {50, DF::Percent}}, "8FS+50%"},
        {{9, LinkType::FS, {3, DF::Hours}}, "9FS+3 hrs"},
        {{10, LinkType::SS, {1, DF::ElapsedWeeks}}, "10SS+1 ewk"},
        {{11, LinkType::FS, {2, DF::Months}}, "11FS+2 mons"},
        {{12, LinkType::FS, {30, DF::Minutes}}, "12FS+30 mins"},
        {{13, LinkType::FS, {1, 39}}, "13FS+1 day"},  // estimated days show as days
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPredecessorEntry(c.entry), c.text);
        const auto back = parsePredecessorList(c.text);
        ASSERT_EQ(back.size(), 1u) << c.text;
        EXPECT_EQ(formatPredecessorEntry(back[0]), formatPredecessorEntry(c.entry)) << c.text;
    }
    EXPECT_EQ(formatPredecessorList({{3, LinkType::FS, {}}, {5, LinkType::FS, {2, DF::Days}}, {7, LinkType::SS, {}}}),
              "3,5FS+2 days,7SS");
}

TEST(PredecessorText, ReadsWhatAUserTypes) {
    const auto e = parsePredecessorList(" 3 , 5fs+2d,7SS, 9FF-0.5 wks ,12SF+1 emon");
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].id, 3);
    EXPECT_EQ(e[0].type, LinkType::FS);
    EXPECT_EQ(e[0].lag.amount, 0);
    EXPECT_EQ(e[1].type, LinkType::FS);
    EXPECT_EQ(e[1].lag.amount, 2);
    EXPECT_EQ(e[1].lag.format, DF::Days);
    EXPECT_EQ(e[2].type, LinkType::SS);
    EXPECT_EQ(e[3].type, LinkType::FF);
    EXPECT_EQ(e[3].lag.amount, -0.5);
    EXPECT_EQ(e[3].lag.format, DF::Weeks);
    EXPECT_EQ(e[4].lag.format, DF::ElapsedMonths);
    EXPECT_TRUE(parsePredecessorList("  ").empty());
}

TEST(PredecessorText, UnreadableEntriesNameThemselves) {
    for (const char* text : {"x", "3XX", "3FS+2 parsecs", "0", "-3", "3FS 2d", "3,,4", "3FS+", "3,"}) {
        try {
            parsePredecessorList(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const PredecessorTextError& e) {
            EXPECT_NE(std::string(e.what()).find("predecessor"), std::string::npos) << e.what();
        }
    }
}

TEST(PredecessorText, LagsInTheLinksUnitFromTheStoredTenthsOfAMinute) {
    Project p;  // 480-minute days
    Link l;
    l.linkLag = 9600;
    l.lagFormat = DF::Days;
    EXPECT_EQ(formatDurationValue(linkLagValue(l, p)), "2 days");
    l.lagFormat = DF::Hours;
    EXPECT_EQ(formatDurationValue(linkLagValue(l, p)), "16 hrs");
    l.lagFormat = DF::ElapsedDays;
    l.linkLag = 14400;
    EXPECT_EQ(formatDurationValue(linkLagValue(l, p)), "1 eday");
    l.lagFormat = DF::Percent;
    l.linkLag = 50;
    EXPECT_EQ(formatDurationValue(linkLagValue(l, p)), "50%");

    Project shortDays;
    shortDays.minutesPerDay = 450;
    Link d;
    d.lagFormat = DF::Days;
    setLinkLag(d, {1.5, DF::Days}, shortDays);
    EXPECT_EQ(d.linkLag, 6750);
    EXPECT_EQ(formatDurationValue(linkLagValue(d, shortDays)), "1.5 days");
    setLinkLag(d, {-2, DF::ElapsedHours}, shortDays);
    EXPECT_EQ(d.linkLag, -1200);
    EXPECT_EQ(d.lagFormat, DF::ElapsedHours);
}

TEST(PredecessorText, DurationsWithADefaultUnit) {
    EXPECT_EQ(parseDurationValue("2").format, DF::Days);
    EXPECT_EQ(parseDurationValue("0.5", DF::Hours).format, DF::Hours);
    EXPECT_EQ(parseDurationValue("0.5").amount, 0.5);
    EXPECT_EQ(parseDurationValue("3 e%").format, DF::ElapsedPercent);
    EXPECT_THROW(parseDurationValue(""), PredecessorTextError);
    EXPECT_THROW(parseDurationValue("2 e"), PredecessorTextError);
    EXPECT_THROW(parseDurationValue("nan"), PredecessorTextError);
}
