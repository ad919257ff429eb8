// Working-time arithmetic: the standard week, exceptions, work weeks, bases.

#include "schedule/Calendar.h"

#include <gtest/gtest.h>

using namespace nodrava::schedule;

namespace {

DateTime at(int y, int mo, int d, int h, int mi = 0) { return makeDateTime(y, mo, d, h, mi); }

// 2018-10-19 is a Friday, 2018-10-22 a Monday.
struct ArithmeticCase {
    const char* what;
    DateTime from;
    std::int64_t minutes;
    DateTime expected;
};

TEST(CalendarTest, AddAndSubtractWorkOnTheStandardWeek) {
    Project p;
    const WorkCalendar cal(p, nullptr);
    const ArithmeticCase cases[] = {
        {"a day ends at the close of the day", at(2018, 10, 22, 8), 480, at(2018, 10, 22, 17)},
        {"half a day ends before lunch", at(2018, 10, 22, 8), 240, at(2018, 10, 22, 12)},
        {"work crosses lunch", at(2018, 10, 22, 11), 120, at(2018, 10, 22, 14)},
        {"work crosses the weekend", at(2018, 10, 19, 13), 480, at(2018, 10, 22, 12)},
        {"from a non-working moment", at(2018, 10, 20, 10), 60, at(2018, 10, 22, 9)},
        {"zero work stays put", at(2018, 10, 20, 10), 0, at(2018, 10, 20, 10)},
        {"a week", at(2018, 10, 19, 17), 2400, at(2018, 10, 26, 17)},
        {"back a day ends at a start", at(2018, 10, 23, 17), -480, at(2018, 10, 23, 8)},
        {"back a day over the weekend", at(2018, 10, 22, 8), -480, at(2018, 10, 19, 8)},
        {"back across lunch", at(2018, 10, 22, 14), -120, at(2018, 10, 22, 11)},
    };
    for (const auto& c : cases) EXPECT_EQ(cal.addWork(c.from, c.minutes), c.expected) << c.what;
}

TEST(CalendarTest, NextStartPreviousFinishAndWorkBetween) {
    Project p;
    const WorkCalendar cal(p, nullptr);
    EXPECT_EQ(cal.nextWorkStart(at(2018, 10, 19, 17)), at(2018, 10, 22, 8));
    EXPECT_EQ(cal.nextWorkStart(at(2018, 10, 22, 8)), at(2018, 10, 22, 8));
    EXPECT_EQ(cal.nextWorkStart(at(2018, 10, 22, 12)), at(2018, 10, 22, 13));
    EXPECT_EQ(cal.nextWorkStart(at(2018, 10, 22, 9, 30)), at(2018, 10, 22, 9, 30));
    EXPECT_EQ(cal.prevWorkFinish(at(2018, 10, 22, 8)), at(2018, 10, 19, 17));
    EXPECT_EQ(cal.prevWorkFinish(at(2018, 10, 22, 12, 30)), at(2018, 10, 22, 12));
    EXPECT_EQ(cal.prevWorkFinish(at(2018, 10, 22, 9)), at(2018, 10, 22, 9));
    EXPECT_EQ(cal.workBetween(at(2018, 10, 19, 8), at(2018, 10, 23, 8)), 960);
    EXPECT_EQ(cal.workBetween(at(2018, 10, 23, 8), at(2018, 10, 19, 8)), -960);
    EXPECT_TRUE(cal.equivalent(at(2018, 10, 19, 17), at(2018, 10, 22, 8)));
    // Far from the first query the table grows on both sides and stays consistent.
    const DateTime later = cal.addWork(at(2018, 10, 22, 8), 480LL * 5 * 52 * 10);
    EXPECT_EQ(cal.workBetween(at(2018, 10, 22, 8), later), 480LL * 5 * 52 * 10);
    EXPECT_EQ(cal.addWork(later, -480LL * 5 * 52 * 10), at(2018, 10, 22, 8));
    EXPECT_EQ(cal.addWork(at(1995, 3, 6, 8), 480), at(1995, 3, 6, 17));
}

Calendar standardWithHolidays() {
    Calendar c;
    c.uid = 1;
    c.name = "Standard";
    for (int wd = 1; wd <= 5; ++wd) c.week.days[static_cast<size_t>(wd)] = DayHours{{480, 720}, {780, 1020}};
    c.week.days[0] = DayHours{};
    c.week.days[6] = DayHours{};
    const auto tue = daysFromCivil(2018, 10, 23);
    // A recurring half day on Tuesdays and Wednesdays, beaten on the Tuesday by a holiday.
    c.exceptions.push_back({tue, tue + 1, DayHours{{480, 720}}, true, "Half days", {}});
    c.exceptions.push_back({tue, tue, DayHours{}, false, "Holiday", {}});
    return c;
}

TEST(CalendarTest, ExceptionsWorkWeeksAndBaseCalendars) {
    Project p;
    p.calendars.push_back(standardWithHolidays());
    Calendar derived;
    derived.uid = 2;
    derived.name = "Derived";
    derived.isBase = false;
    derived.baseUid = 1;
    derived.week.days[6] = DayHours{{540, 780}};  // works Saturday mornings, the rest from the base
    WorkWeek late;
    late.firstDay = daysFromCivil(2018, 11, 5);
    late.lastDay = daysFromCivil(2018, 11, 9);
    late.week.days[1] = DayHours{{600, 1080}};
    derived.workWeeks.push_back(late);
    p.calendars.push_back(derived);

    const auto tue = daysFromCivil(2018, 10, 23);
    EXPECT_TRUE(resolveDayHours(p, p.calendars[0], tue).empty()) << "single exception beats recurring";
    EXPECT_EQ(resolveDayHours(p, p.calendars[0], tue + 1), (DayHours{{480, 720}}));
    EXPECT_EQ(resolveDayHours(p, p.calendars[1], tue + 1), (DayHours{{480, 720}})) << "base exception";
    EXPECT_EQ(resolveDayHours(p, p.calendars[1], tue + 4), (DayHours{{540, 780}})) << "own Saturday";
    EXPECT_EQ(resolveDayHours(p, p.calendars[1], daysFromCivil(2018, 11, 5)), (DayHours{{600, 1080}})) << "work week";
    EXPECT_EQ(resolveDayHours(p, p.calendars[1], daysFromCivil(2018, 11, 6)), (DayHours{{480, 720}, {780, 1020}}))
        << "work week leaves Tuesday to the week";

    const WorkCalendar cal(p, &p.calendars[0]);
    // Two days from Monday skip the holiday and use the half day.
    EXPECT_EQ(cal.addWork(at(2018, 10, 22, 8), 960), at(2018, 10, 25, 12));
    const WorkCalendar sat(p, &p.calendars[1]);
    EXPECT_EQ(sat.addWork(at(2018, 10, 26, 17), 60), at(2018, 10, 27, 10));
}

TEST(CalendarTest, TwentyFourHoursAndElapsed) {
    Project p;
    Calendar c;
    c.uid = 3;
    c.name = "24 Hours";
    for (auto& d : c.week.days) d = DayHours{{0, 1440}};
    p.calendars.push_back(c);
    const WorkCalendar cal(p, &p.calendars[0]);
    EXPECT_EQ(cal.addWork(at(2018, 10, 20, 22), 240), at(2018, 10, 21, 2));
    EXPECT_EQ(cal.workBetween(at(2018, 10, 19, 0), at(2018, 10, 22, 0)), 3 * 1440);
    const WorkCalendar e = WorkCalendar::elapsed();
    EXPECT_EQ(e.addWork(at(2018, 10, 20, 22), -1440), at(2018, 10, 19, 22));
    EXPECT_EQ(e.nextWorkStart(at(2018, 10, 20, 22)), at(2018, 10, 20, 22));
}

TEST(CalendarTest, BadCalendarsAndDatesAreClearErrors) {
    Project p;
    Calendar none;
    none.uid = 4;
    none.name = "Nothing";
    for (auto& d : none.week.days) d = DayHours{};
    p.calendars.push_back(none);
    const WorkCalendar cal(p, &p.calendars[0]);
    EXPECT_THROW(cal.addWork(at(2018, 10, 22, 8), 60), ScheduleError);
    const WorkCalendar std(p, nullptr);
    EXPECT_THROW(std.addWork(at(2199, 12, 1, 8), 480LL * 100), ScheduleError);
    EXPECT_THROW(std.workAt(at(1850, 1, 1, 8)), ScheduleError);
}

// Work that resumes only years after the first date asked about is found.
TEST(CalendarTest, ALongShutdownAroundTheStart) {
    Project p;
    Calendar c;
    c.uid = 1;
    c.name = "Shutdown";
    c.exceptions.push_back({daysFromCivil(2016, 1, 1), daysFromCivil(2021, 12, 31), DayHours{}, false, "Closed", {}});
    p.calendars.push_back(c);
    const WorkCalendar cal(p, &p.calendars[0]);
    EXPECT_EQ(cal.addWork(at(2018, 10, 22, 8), 60), at(2022, 1, 3, 9));
    EXPECT_EQ(cal.subWork(at(2018, 10, 22, 8), 60), at(2015, 12, 31, 16));
}

// Many series over many years: each is one record and each day finds its own.
TEST(CalendarTest, RecurringSeriesAreRulesNotDays) {
    Project p;
    Calendar c;
    c.uid = 1;
    c.name = "Series";
    CalendarException fridays{daysFromCivil(2018, 1, 1), daysFromCivil(2030, 12, 31), DayHours{}, true, "Fridays", {}};
    fridays.rule.type = 6;
    fridays.rule.mask = 1 << 5;
    c.exceptions.push_back(fridays);
    CalendarException audit{
        daysFromCivil(2018, 1, 1), daysFromCivil(2030, 12, 31), DayHours{{600, 660}}, true, "Audit", {}};
    audit.rule.type = 4;
    audit.rule.monthDay = 22;
    c.exceptions.push_back(audit);
    p.calendars.push_back(c);
    const WorkCalendar cal(p, &p.calendars[0]);
    // Mon 22 Oct 2018 is an audit day (10:00-11:00); Friday 26 is off.
    EXPECT_EQ(cal.addWork(at(2018, 10, 22, 0), 60), at(2018, 10, 22, 11));
    EXPECT_EQ(cal.workBetween(at(2018, 10, 23, 0), at(2018, 10, 29, 0)), 3 * 480);
    EXPECT_TRUE(resolveDayHours(p, p.calendars[0], daysFromCivil(2030, 11, 22)).empty())
        << "a Friday audit: the first series wins";
    EXPECT_EQ(resolveDayHours(p, p.calendars[0], daysFromCivil(2030, 10, 22)), (DayHours{{600, 660}}));
}

}  // namespace
