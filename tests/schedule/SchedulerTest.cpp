// The passes on small hand-built schedules, the loop refusal and the
// recalculation after small changes against a fresh full one.

#include "schedule/Calendar.h"
#include "schedule/Scheduler.h"

#include <gtest/gtest.h>

#include <random>

using namespace nodrava::schedule;

namespace {

DateTime at(int y, int mo, int d, int h, int mi = 0) { return makeDateTime(y, mo, d, h, mi); }

constexpr std::int64_t kDay = 480;

struct Builder {
    Project p;
    explicit Builder(DateTime start) {
        p.startDate = start;
        Task summary;
        summary.uid = 0;
        summary.id = 0;
        summary.outlineLevel = 0;
        summary.summary = true;
        summary.name = "Project";
        p.tasks.push_back(summary);
    }
    int task(const std::string& name, std::int64_t duration, int level = 1) {
        Task t;
        t.uid = static_cast<int>(p.tasks.size());
        t.id = t.uid;
        t.name = name;
        t.duration = duration;
        t.outlineLevel = level;
        t.milestone = duration == 0;
        p.tasks.push_back(t);
        p.reindex();
        return t.uid;
    }
    int summary(const std::string& name, int level = 1) {
        const int uid = task(name, 0, level);
        p.tasks.back().summary = true;
        p.tasks.back().milestone = false;
        return uid;
    }
    void link(int pred, int succ, LinkType type = LinkType::FS, std::int64_t lagMinutes = 0) {
        Link l;
        l.predecessorUid = pred;
        l.successorUid = succ;
        l.type = type;
        l.linkLag = lagMinutes * 10;
        p.links.push_back(l);
    }
    Task& operator[](int uid) { return *p.taskByUid(uid); }
};

// Dates are compared as points in working time: Fri 17:00 and Mon 08:00 are one moment.
::testing::AssertionResult sameMoment(const OptDate& got, DateTime want) {
    if (!got) return ::testing::AssertionFailure() << "no date";
    Project p;
    const WorkCalendar cal(p, nullptr);
    if (cal.equivalent(*got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << formatIsoDateTime(*got) << " instead of " << formatIsoDateTime(want);
}

struct LinkCase {
    const char* what;
    LinkType type;
    std::int64_t lag;
    DateTime succStart;
    std::int64_t succSlack, predSlack;
};

// P runs Fri 19 Oct 08:00 to Mon 22 17:00; S takes a day; X (a week) sets the
// project finish on Thu 25 Oct 17:00.
TEST(SchedulerTest, EachLinkTypeWithLagAndLead) {
    const LinkCase cases[] = {
        {"FS", LinkType::FS, 0, at(2018, 10, 23, 8), 960, 960},
        {"FS+1d", LinkType::FS, kDay, at(2018, 10, 24, 8), 480, 480},
        {"FS-1d", LinkType::FS, -kDay, at(2018, 10, 22, 8), 1440, 1440},
        {"SS+1d", LinkType::SS, kDay, at(2018, 10, 22, 8), 1440, 1440},
        {"SS-1d stops at the project start", LinkType::SS, -kDay, at(2018, 10, 19, 8), 1920, 1440},
        {"FF+1d", LinkType::FF, kDay, at(2018, 10, 23, 8), 960, 960},
        {"FF-1d", LinkType::FF, -kDay, at(2018, 10, 19, 8), 1920, 1440},
        {"SF+2d", LinkType::SF, 2 * kDay, at(2018, 10, 22, 8), 1440, 1440},
        {"SF-1d stops at the project start", LinkType::SF, -kDay, at(2018, 10, 19, 8), 1920, 1440},
    };
    for (const auto& c : cases) {
        Builder b(at(2018, 10, 19, 8));
        const int p = b.task("P", 2 * kDay), s = b.task("S", kDay), x = b.task("X", 5 * kDay);
        b.link(p, s, c.type, c.lag);
        Scheduler sched(b.p);
        sched.recalculate();
        EXPECT_TRUE(sameMoment(b[s].earlyStart, c.succStart)) << c.what;
        EXPECT_EQ(b[s].totalSlack, c.succSlack) << c.what;
        EXPECT_EQ(b[p].totalSlack, c.predSlack) << c.what;
        EXPECT_EQ(b[x].totalSlack, 0) << c.what;
        EXPECT_TRUE(b[x].critical) << c.what;
        EXPECT_TRUE(sameMoment(b.p.finishDate, at(2018, 10, 25, 17))) << c.what;
    }
}

TEST(SchedulerTest, PercentAndElapsedLags) {
    Builder b(at(2018, 10, 22, 8));
    const int p = b.task("P", 2 * kDay), s = b.task("S", kDay), e = b.task("E", kDay);
    b.link(p, s);
    b.p.links.back().lagFormat = DurationFormat::Percent;
    b.p.links.back().linkLag = 50;  // half of P's two days
    b.link(p, e);
    b.p.links.back().lagFormat = DurationFormat::ElapsedHours;
    b.p.links.back().linkLag = 16 * 600;  // Tue 17:00 + 16 h = Wed 09:00
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_TRUE(sameMoment(b[s].earlyStart, at(2018, 10, 25, 8)));
    EXPECT_EQ(b[e].earlyStart, at(2018, 10, 24, 9));
}

struct ConstraintCase {
    const char* what;
    ConstraintType type;
    OptDate date;
    OptDate deadline;
    bool honour;
    DateTime start;
    std::int64_t slack, predSlack;
};

// P (Mon-Tue) drives T (a day, from Wed 24 Oct by logic); X runs to Fri 2 Nov.
TEST(SchedulerTest, EachConstraintAndDeadline) {
    const ConstraintCase cases[] = {
        {"as soon as possible", ConstraintType::AsSoonAsPossible, {}, {}, true, at(2018, 10, 24, 8), 3360, 3360},
        {"start no earlier than, later than logic",
         ConstraintType::StartNoEarlierThan,
         at(2018, 10, 25, 8),
         {},
         true,
         at(2018, 10, 25, 8),
         2880,
         3360},
        {"start no earlier than, earlier than logic",
         ConstraintType::StartNoEarlierThan,
         at(2018, 10, 23, 8),
         {},
         true,
         at(2018, 10, 24, 8),
         3360,
         3360},
        {"finish no earlier than",
         ConstraintType::FinishNoEarlierThan,
         at(2018, 10, 26, 17),
         {},
         true,
         at(2018, 10, 26, 8),
         2400,
         3360},
        {"must start on, against the logic",
         ConstraintType::MustStartOn,
         at(2018, 10, 23, 8),
         {},
         true,
         at(2018, 10, 23, 8),
         0,
         -480},
        {"must finish on", ConstraintType::MustFinishOn, at(2018, 10, 25, 17), {}, true, at(2018, 10, 25, 8), 0, 480},
        {"start no later than pulls back",
         ConstraintType::StartNoLaterThan,
         at(2018, 10, 23, 8),
         {},
         true,
         at(2018, 10, 23, 8),
         0,
         -480},
        {"start no later than, not honoured",
         ConstraintType::StartNoLaterThan,
         at(2018, 10, 23, 8),
         {},
         false,
         at(2018, 10, 24, 8),
         -480,
         -480},
        {"finish no later than pulls back",
         ConstraintType::FinishNoLaterThan,
         at(2018, 10, 23, 17),
         {},
         true,
         at(2018, 10, 23, 8),
         0,
         -480},
        {"finish no later than after the project finish",
         ConstraintType::FinishNoLaterThan,
         at(2018, 11, 9, 17),
         {},
         true,
         at(2018, 10, 24, 8),
         5760,
         5760},
        {"as late as possible", ConstraintType::AsLateAsPossible, {}, {}, true, at(2018, 11, 2, 8), 0, 3360},
        {"deadline before the early finish",
         ConstraintType::AsSoonAsPossible,
         {},
         at(2018, 10, 23, 17),
         true,
         at(2018, 10, 24, 8),
         -480,
         -480},
    };
    for (const auto& c : cases) {
        Builder b(at(2018, 10, 22, 8));
        const int p = b.task("P", 2 * kDay), t = b.task("T", kDay);
        b.task("X", 10 * kDay);
        b.link(p, t);
        b[t].constraintType = c.type;
        b[t].constraintDate = c.date;
        b[t].deadline = c.deadline;
        SchedulerOptions o;
        o.honorConstraints = c.honour;
        Scheduler sched(b.p, o);
        sched.recalculate();
        EXPECT_TRUE(sameMoment(b[t].start, c.start)) << c.what;
        EXPECT_EQ(b[t].totalSlack, c.slack) << c.what;
        EXPECT_EQ(b[p].totalSlack, c.predSlack) << c.what;
        EXPECT_EQ(b[t].critical, c.slack <= 0) << c.what;
    }
}

TEST(SchedulerTest, MilestoneAfterADayStaysAtItsClose) {
    Builder b(at(2018, 10, 22, 8));
    const int p = b.task("P", kDay), m = b.task("M", 0), s = b.task("S", kDay);
    b.link(p, m);
    b.link(m, s);
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[m].start, at(2018, 10, 22, 17));
    EXPECT_EQ(b[m].finish, at(2018, 10, 22, 17));
    EXPECT_EQ(b[s].start, at(2018, 10, 23, 8));
    EXPECT_EQ(b[m].totalSlack, 0);
}

// One moment has two texts (Fri 17:00 and Mon 08:00); the dates are written
// to the minute as the planning tool writes them.
TEST(SchedulerTest, FinishesDrivenThroughLinksAreWrittenAsThePlanningToolDoes) {
    Builder b(at(2018, 10, 17, 8));  // a Wednesday
    const int p = b.task("P", kDay);
    b[p].constraintType = ConstraintType::StartNoEarlierThan;
    b[p].constraintDate = at(2018, 10, 22, 8);  // Monday
    const int sf = b.task("SF across the weekend", kDay);
    const int tie = b.task("SF to the moment its start gives", kDay);
    b[tie].constraintType = ConstraintType::StartNoEarlierThan;
    b[tie].constraintDate = at(2018, 10, 19, 8);
    const int lead = b.task("SF with a lead", kDay);
    const int ffLead = b.task("FF with a lead", kDay);
    const int ffLag = b.task("FF with a lag", kDay);
    b.link(p, sf, LinkType::SF);
    b.link(p, tie, LinkType::SF);
    b.link(p, lead, LinkType::SF, -kDay);
    b.link(p, ffLead, LinkType::FF, -kDay);
    b.link(p, ffLag, LinkType::FF, kDay);
    Scheduler sched(b.p);
    sched.recalculate();
    const struct {
        int uid;
        DateTime start, finish;
    } want[] = {
        {sf, at(2018, 10, 19, 8), at(2018, 10, 22, 8)},       // ends at P's start, as written
        {tie, at(2018, 10, 19, 8), at(2018, 10, 22, 8)},      // the link sets the text, not the duration
        {lead, at(2018, 10, 18, 8), at(2018, 10, 18, 17)},    // a day before Monday's opening: Thursday's close
        {ffLead, at(2018, 10, 19, 8), at(2018, 10, 19, 17)},  // a day before Monday's close: Friday's close
        {ffLag, at(2018, 10, 23, 8), at(2018, 10, 23, 17)},
    };
    for (const auto& w : want) {
        EXPECT_EQ(b[w.uid].start, w.start) << b[w.uid].name << ": " << formatIsoDateTime(*b[w.uid].start);
        EXPECT_EQ(b[w.uid].finish, w.finish) << b[w.uid].name << ": " << formatIsoDateTime(*b[w.uid].finish);
    }
}

// Over a random network of every link type, with lags and leads that end on
// a day's or a half-day's edge: every start is written at an opening of
// working time and every finish at a close, whichever link drives it.
TEST(SchedulerTest, TheSameMomentIsWrittenTheSameWayWhateverDrivesIt) {
    std::mt19937 rng(11);
    Builder b(at(2018, 10, 22, 8));
    const int n = 400;
    for (int i = 0; i < n; ++i) b.task("T", (1 + static_cast<std::int64_t>(rng() % 5)) * kDay);
    for (int i = 0; i < 1000; ++i) {
        int x = 1 + static_cast<int>(rng() % n), y = 1 + static_cast<int>(rng() % n);
        if (x == y) continue;
        if (x > y) std::swap(x, y);
        const auto type = static_cast<LinkType>(rng() % 4);
        std::int64_t lag = static_cast<std::int64_t>(rng() % 9) * 240 - 960;  // -2d .. +2d by half days
        if (type == LinkType::SF && lag == 0) lag = 240;  // ends at the predecessor's start, written as a start
        b.link(x, y, type, lag);
    }
    for (int uid : {40, 140, 240}) {
        b[uid].constraintType = ConstraintType::FinishNoEarlierThan;
        b[uid].constraintDate = at(2018, 11, 12, 13);  // an opening, the same moment as 12:00
    }
    Scheduler sched(b.p);
    sched.recalculate();
    const WorkCalendar cal(b.p, nullptr);
    int driven = 0;
    for (int uid = 1; uid <= n; ++uid) {
        const Task& t = b[uid];
        EXPECT_EQ(cal.nextWorkStart(*t.start), *t.start) << "UID " << uid << " starts " << formatIsoDateTime(*t.start);
        EXPECT_EQ(cal.prevWorkFinish(*t.finish), *t.finish)
            << "UID " << uid << " finishes " << formatIsoDateTime(*t.finish);
        if (cal.workBetween(*t.start, *t.finish) > t.duration) ++driven;
    }
    EXPECT_EQ(driven, 0);  // the finish follows from the start and the duration
}

TEST(SchedulerTest, MilestoneAtAMidnightProjectStartStaysThere) {
    Builder b(at(2011, 1, 19, 0));  // Wednesday, before the working day opens
    const int m = b.task("Kick-off", 0);
    b[m].constraintType = ConstraintType::StartNoLaterThan;
    b[m].constraintDate = at(2011, 9, 10, 8);
    const int work = b.task("Work", kDay);
    const int done = b.task("Done", 0);
    const int later = b.task("Held later", 0);
    b[later].constraintType = ConstraintType::StartNoEarlierThan;
    b[later].constraintDate = at(2011, 1, 22, 0);  // a Saturday: the milestone waits for Monday
    b.link(work, done);
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[m].start, at(2011, 1, 19, 0));
    EXPECT_EQ(b[m].finish, at(2011, 1, 19, 0));
    EXPECT_EQ(b[later].start, at(2011, 1, 24, 8));
    EXPECT_EQ(b[work].start, at(2011, 1, 19, 8));
    EXPECT_EQ(b[done].start, at(2011, 1, 19, 17));
}

TEST(SchedulerTest, ActualsFixTheDates) {
    Builder b(at(2018, 10, 22, 8));
    const int done = b.task("Done", kDay), going = b.task("Going", 2 * kDay), next = b.task("Next", kDay);
    b.task("Long", 10 * kDay);
    b[done].actualStart = at(2018, 10, 22, 9);
    b[done].actualFinish = at(2018, 10, 23, 11);
    b[going].actualStart = at(2018, 10, 22, 10);
    b.link(done, next);
    b.link(going, next);
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[done].start, at(2018, 10, 22, 9));
    EXPECT_EQ(b[done].finish, at(2018, 10, 23, 11));
    EXPECT_EQ(b[done].totalSlack, 0);
    EXPECT_FALSE(b[done].critical);
    EXPECT_EQ(b[going].start, at(2018, 10, 22, 10));
    EXPECT_EQ(b[going].finish, at(2018, 10, 24, 10));
    EXPECT_EQ(b[going].lateStart, at(2018, 10, 22, 10)) << "a started task keeps its actual start late";
    EXPECT_TRUE(sameMoment(b[next].start, at(2018, 10, 24, 10)));
    // Finish slack only: Wed 10:00 to Thu 1 Nov 17:00.
    EXPECT_EQ(b[going].totalSlack, 360 + 6 * kDay);
}

// Dates set by hand stay where the planner put them, whatever the links,
// the actuals or the subtasks say; only the slack follows the network.
TEST(SchedulerTest, ManualTasksKeepTheirDates) {
    Builder b(at(2018, 10, 22, 8));
    const int first = b.task("First", 3 * kDay);
    const int phase = b.summary("Phase");
    const int sub = b.task("Sub", kDay, 2);
    const int byHand = b.task("ByHand", kDay);
    const int next = b.task("Next", kDay);
    b.task("Long", 15 * kDay);
    b.link(first, byHand);  // would start it on Thu 25
    b.link(byHand, next);
    b[phase].manual = true;
    b[phase].manualStart = at(2018, 10, 29, 8);
    b[phase].manualFinish = at(2018, 10, 31, 17);
    b[byHand].manual = true;
    b[byHand].manualStart = at(2018, 10, 23, 8);
    b[byHand].manualFinish = at(2018, 10, 24, 17);
    b[byHand].start = b[byHand].manualStart;
    b[byHand].finish = b[byHand].manualFinish;
    b[byHand].actualStart = at(2018, 10, 22, 8);  // earlier than the planner's start
    Scheduler sched(b.p);
    for (int run = 0; run < 2; ++run) {
        sched.recalculate();
        EXPECT_EQ(b[phase].start, at(2018, 10, 29, 8)) << run;
        EXPECT_EQ(b[phase].finish, at(2018, 10, 31, 17)) << run;
        EXPECT_EQ(b[phase].lateFinish, at(2018, 10, 31, 17)) << "its own finish is its late finish";
        EXPECT_EQ(b[sub].start, at(2018, 10, 22, 8)) << "the subtask is scheduled on its own";
        EXPECT_EQ(b[byHand].start, at(2018, 10, 23, 8)) << run;
        EXPECT_EQ(b[byHand].finish, at(2018, 10, 24, 17)) << run;
        EXPECT_TRUE(sameMoment(b[next].start, at(2018, 10, 25, 8))) << "its successor follows the planner's finish";
        ASSERT_TRUE(b[byHand].totalSlack);
        if (run == 0) {
            // Finish slack of a started task: to the late finish that Next's own slack leaves.
            EXPECT_EQ(*b[byHand].totalSlack, *b[next].totalSlack);
            EXPECT_GT(*b[byHand].totalSlack, 0);
        } else {
            EXPECT_EQ(*b[byHand].totalSlack, 0) << "finished";
            EXPECT_EQ(b[phase].totalSlack, 0);
        }
        b[byHand].actualFinish = at(2018, 10, 26, 12);  // finished late: the dates still stay
        b[sub].actualStart = at(2018, 10, 22, 8);       // work begun under the summary: finish slack only
    }
}

// Work by time in the form the files keep it: one entry a day from 08:00 to
// 08:00, nothing on the weekend, zero on the working days of a split.
std::vector<TimephasedWork> byDay(DateTime first, const std::vector<int>& hours) {
    std::vector<TimephasedWork> out;
    DateTime d = first;
    for (int h : hours) {
        TimephasedWork w{d, d + 1440, std::nullopt};
        if (h >= 0) {
            w.minutes = h * 60;
            w.split = h == 0;
        }
        out.push_back(w);
        d += 1440;
    }
    return out;
}

TEST(SchedulerTest, ASplitTaskMovedByAPredecessorKeepsItsSplit) {
    Builder b(at(2018, 10, 22, 8));  // a Monday
    const int p = b.task("P", 2 * kDay);
    const int x = b.task("X", 4 * kDay);
    b.task("Long", 12 * kDay);
    b.link(p, x);
    // Planned from Mon 22: Mon and Tue, a split on Wed, Thu and Fri.
    Assignment a;
    a.taskUid = x;
    a.resourceUid = -65535;
    a.remainingByTime = byDay(at(2018, 10, 22, 8), {8, 8, 0, 8, 8});
    b.p.assignments.push_back(a);
    Scheduler sched(b.p);
    sched.recalculate();
    // Now from Wed 24: Wed and Thu, the split on Fri, Mon and Tue.
    EXPECT_EQ(b[x].start, at(2018, 10, 24, 8));
    EXPECT_EQ(b[x].finish, at(2018, 10, 30, 17));
    // Long ends Tue 6 Nov; X's span of five working days (the split counts)
    // then starts late on Wed 31: five days of slack.
    EXPECT_EQ(b[x].lateStart, at(2018, 10, 31, 8));
    EXPECT_EQ(b[x].totalSlack, 5 * kDay);
    EXPECT_TRUE(b.p.assignments.back().remainingMoved);

    // The link taken away again (a trial removal undone): the work is the file's own again.
    const Link taken = b.p.links.front();
    b.p.links.erase(b.p.links.begin());
    sched.linkRemoved(taken);
    sched.recalculate();
    EXPECT_EQ(b[x].finish, at(2018, 10, 26, 17));
    EXPECT_FALSE(b.p.assignments.back().remainingMoved);
    EXPECT_EQ(b.p.assignments.back().remainingByTime.size(), 5u);
}

// Pieces that end inside a day: laid out again after a move, the work reads
// back as the same split.
TEST(SchedulerTest, ASplitInsideADaySurvivesTheMove) {
    Builder b(at(2018, 10, 22, 8));
    const int p = b.task("P", kDay);
    const int x = b.task("X", 20 * 60);
    b.link(p, x);
    Assignment a;
    a.taskUid = x;
    a.resourceUid = -65535;
    a.remainingByTime = {{at(2018, 10, 22, 8), at(2018, 10, 23, 8), 8 * 60},
                         {at(2018, 10, 23, 8), at(2018, 10, 23, 12), 4 * 60},
                         {at(2018, 10, 23, 12), at(2018, 10, 24, 17), 0, true},  // 12 working hours
                         {at(2018, 10, 24, 17), at(2018, 10, 25, 17), 8 * 60}};
    b.p.assignments.push_back(a);
    Scheduler(b.p).recalculate();
    EXPECT_EQ(b[x].start, at(2018, 10, 23, 8));
    EXPECT_EQ(b[x].finish, at(2018, 10, 26, 17));
    const auto& moved = b.p.assignments.back();
    EXPECT_TRUE(moved.remainingMoved);
    EXPECT_EQ(moved.remainingByTime.front().start, at(2018, 10, 23, 8));
    Scheduler(b.p).recalculate();  // read from the new layout alone
    EXPECT_EQ(b[x].finish, at(2018, 10, 26, 17));
}

TEST(SchedulerTest, RemainingWorkRunsFromTheResumeDate) {
    Builder b(at(2018, 10, 22, 8));
    const int y = b.task("Y", 5 * kDay);
    const int next = b.task("Next", kDay);
    b.link(y, next);
    Task& t = b[y];
    t.actualStart = at(2018, 10, 22, 8);
    t.percentComplete = 60;
    t.remainingDuration = 2 * kDay;
    t.stop = at(2018, 10, 24, 17);
    t.resume = at(2018, 10, 29, 8);  // nothing done Thu and Fri
    Assignment a;
    a.taskUid = y;
    a.resourceUid = -65535;
    a.actualByTime = byDay(at(2018, 10, 22, 8), {8, 8, 8});  // actual work on three days
    a.remainingByTime = byDay(at(2018, 10, 29, 8), {8, 8});
    b.p.assignments.push_back(a);
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[y].start, at(2018, 10, 22, 8));
    EXPECT_EQ(b[y].finish, at(2018, 10, 30, 17));
    EXPECT_EQ(b[next].start, at(2018, 10, 31, 8));
}

TEST(SchedulerTest, LinksOnSummariesActOnTheirSubtasks) {
    Builder b(at(2018, 10, 22, 8));
    const int p = b.task("P", 3 * kDay);
    const int s1 = b.summary("Phase");
    const int a = b.task("A", kDay, 2), c = b.task("B", 2 * kDay, 2);
    const int after = b.task("After", kDay);
    b.link(p, s1);
    b.link(s1, after);
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[a].start, at(2018, 10, 25, 8));
    EXPECT_EQ(b[c].start, at(2018, 10, 25, 8));
    EXPECT_TRUE(sameMoment(b[after].start, at(2018, 10, 29, 8)));
    EXPECT_EQ(b[s1].start, at(2018, 10, 25, 8));
    EXPECT_EQ(b[s1].finish, at(2018, 10, 26, 17));
    EXPECT_EQ(b[a].totalSlack, kDay);
    EXPECT_EQ(b[c].totalSlack, 0);
    EXPECT_EQ(b[s1].totalSlack, 0);
    EXPECT_EQ(b[p].totalSlack, 0);
}

TEST(SchedulerTest, StartLinksOutOfASummaryFollowItsFirstSubtask) {
    Builder b(at(2018, 10, 22, 8));
    const int pre = b.task("Pre", 2 * kDay);
    const int s1 = b.summary("Phase");
    const int early = b.task("Early", kDay, 2), late = b.task("Late", kDay, 2);
    const int next = b.task("Next", kDay);
    b.link(pre, late);
    b.link(s1, next, LinkType::SS, kDay);
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[early].start, at(2018, 10, 22, 8));
    EXPECT_EQ(b[late].start, at(2018, 10, 24, 8));
    EXPECT_TRUE(sameMoment(b[next].start, at(2018, 10, 23, 8))) << "a day after the first subtask starts";
    EXPECT_GE(*b[late].totalSlack, 0) << "the later subtask does not drive the link";
    EXPECT_EQ(b[s1].start, at(2018, 10, 22, 8));
}

TEST(SchedulerTest, ConstraintsAndDeadlinesOnASummaryHoldForItsSubtasks) {
    Builder b(at(2018, 10, 22, 8));
    const int s1 = b.summary("Phase");
    const int a = b.task("A", 2 * kDay, 2), c = b.task("B", kDay, 2);
    b.task("Long", 10 * kDay);
    b.link(a, c);
    b[s1].constraintType = ConstraintType::StartNoEarlierThan;
    b[s1].constraintDate = at(2018, 10, 23, 8);
    b[s1].deadline = at(2018, 10, 24, 17);  // a day before B can finish
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[a].start, at(2018, 10, 23, 8));
    EXPECT_EQ(b[c].finish, at(2018, 10, 25, 17));
    EXPECT_EQ(b[c].totalSlack, -kDay);
    EXPECT_EQ(b[a].totalSlack, -kDay);
    EXPECT_TRUE(b[s1].critical);
    b[s1].deadline = at(2018, 12, 31, 17);  // after the project finish: the finish still limits
    sched.recalculate();
    EXPECT_EQ(b[c].totalSlack, 6 * kDay);
}

TEST(SchedulerTest, LagRunsOnTheSuccessorsCalendar) {
    Builder b(at(2018, 10, 19, 8));  // a Friday
    Calendar allDay;
    allDay.uid = 5;
    allDay.name = "24 Hours";
    for (auto& d : allDay.week.days) d = DayHours{{0, 1440}};
    b.p.calendars.push_back(allDay);
    const int p = b.task("P", kDay), s = b.task("S", 60);
    b[s].calendarUid = 5;
    b.link(p, s, LinkType::FS, kDay);  // eight hours of the successor's round-the-clock week
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[s].start, at(2018, 10, 20, 1));
    EXPECT_EQ(b[s].finish, at(2018, 10, 20, 2));
}

// Two work resources on different calendars: the task ends with its last
// assignment (work over units on the resource's calendar), not after its duration.
TEST(SchedulerTest, TaskOnResourcesOfDifferentCalendarsEndsWithItsLastAssignment) {
    Builder b(at(2018, 10, 22, 8));  // a Monday
    Calendar day, evening;
    day.uid = 1;
    day.name = "Day";
    evening.uid = 2;
    evening.name = "Evening";
    for (int wd = 0; wd < 7; ++wd)
        evening.week.days[static_cast<size_t>(wd)] = wd == 0 || wd == 6 ? DayHours{} : DayHours{{18 * 60, 22 * 60}};
    b.p.calendars = {day, evening};
    const int t = b.task("T", 10 * kDay), s = b.task("S", kDay);
    b.link(t, s);
    b.p.resources = {Resource{1, "Fitter", 1, true}, Resource{2, "Night crew", 2, true}};
    Assignment a1, a2;
    a1.taskUid = a2.taskUid = t;
    a1.resourceUid = 1;
    a1.work = a1.remainingWork = 480;  // one day at full time
    a2.resourceUid = 2;
    a2.work = a2.remainingWork = 240;  // four hours at half time: two evenings
    a2.units = 0.5;
    b.p.assignments = {a1, a2};
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[t].start, at(2018, 10, 22, 8));
    EXPECT_EQ(b[t].finish, at(2018, 10, 23, 22));
    EXPECT_EQ(b[s].start, at(2018, 10, 24, 8));
    EXPECT_EQ(b[t].totalSlack, 0);
    EXPECT_TRUE(b[t].critical);

    // Work already under way: the task falls back to its duration.
    b.p.assignments[1].remainingWork = 120;
    sched.networkChanged();
    sched.recalculate();
    EXPECT_TRUE(sameMoment(b[t].finish, at(2018, 11, 2, 17)));
}

TEST(SchedulerTest, CalendarExceptionMovesTheFinish) {
    Builder b(at(2018, 10, 22, 8));
    Calendar c;
    c.uid = 1;
    c.name = "Standard";
    const auto tue = daysFromCivil(2018, 10, 23);
    c.exceptions.push_back({tue, tue, DayHours{}, false, "Holiday", {}});
    b.p.calendars.push_back(c);
    b.p.calendarUid = 1;
    const int t = b.task("T", 2 * kDay);
    Scheduler sched(b.p);
    sched.recalculate();
    EXPECT_EQ(b[t].finish, at(2018, 10, 24, 17));
}

TEST(SchedulerTest, LoopFromTheFileIsNamedAndTheRestScheduled) {
    Builder b(at(2018, 10, 22, 8));
    const int a = b.task("A", kDay), c = b.task("B", kDay), d = b.task("C", kDay), e = b.task("D", 2 * kDay);
    b.link(a, c);
    b.link(c, d);
    b.link(d, a);
    b.link(e, d);
    Scheduler sched(b.p);
    const ScheduleReport r = sched.recalculate();
    ASSERT_EQ(r.loops.size(), 1u);
    EXPECT_EQ(r.loops[0], (std::vector<int>{a, c, d}));
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("1, 2, 3"), std::string::npos) << r.warnings[0];
    EXPECT_TRUE(sameMoment(b[d].start, at(2018, 10, 24, 8))) << "links outside the loop still count";
}

TEST(SchedulerTest, OutOfRangeInputIsAClearError) {
    Builder b(at(2018, 10, 22, 8));
    const int t = b.task("T", kDay);
    b[t].duration = -5;
    Scheduler sched(b.p);
    try {
        sched.recalculate();
        FAIL() << "no error";
    } catch (const ScheduleError& e) {
        EXPECT_NE(std::string(e.what()).find("\"T\""), std::string::npos) << e.what();
    }
    b[t].duration = kDay;
    b[t].constraintType = ConstraintType::MustStartOn;
    b[t].constraintDate = at(2250, 1, 1, 8);
    EXPECT_THROW(sched.recalculate(), ScheduleError);
    b[t].constraintType = ConstraintType::AsSoonAsPossible;
    b.link(t, b.task("U", kDay), LinkType::FS, 480LL * 1000000);
    EXPECT_THROW(sched.recalculate(), ScheduleError);
}

// The outline's change check must hold any level a model can carry (the
// sanitizer build flags an overflow here).
TEST(SchedulerTest, TheLargestOutlineLevelIsNoOverflow) {
    Builder b(at(2018, 10, 22, 8));
    const int a = b.task("A", kDay);
    const int c = b.task("Deep", kDay, INT32_MAX);
    b.link(a, c);
    Scheduler sched(b.p);
    sched.recalculate();
    b[c].outlineLevel = 1;
    sched.recalculate();
    EXPECT_TRUE(sameMoment(b[c].start, at(2018, 10, 23, 8)));
}

TEST(SchedulerTest, RefusesSelfLoopsAndSummaryLinks) {
    Builder b(at(2018, 10, 22, 8));
    const int a = b.task("A", kDay), c = b.task("B", kDay), d = b.task("C", kDay);
    const int sum = b.summary("Phase");
    const int sub = b.task("Sub", kDay, 2);
    const int other = b.task("Other", kDay);
    b.link(a, c);
    b.link(c, d);
    b.link(d, sub);
    Scheduler sched(b.p);
    sched.recalculate();
    struct Case {
        int pred, succ;
        bool refused;
    } cases[] = {
        {a, a, true},      {d, a, true},        {c, a, true},   {a, d, false},
        {sum, sub, true},  {sub, sum, true},    {sum, a, true},  // the summary's subtask follows A already
        {other, a, false}, {sum, other, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(sched.refuseLink(k.pred, k.succ).has_value(), k.refused) << k.pred << "->" << k.succ;

    // Removing B->C lifts the refusal of C->A; adding C->A then refuses A->C.
    Link bc = b.p.links[1];
    b.p.links.erase(b.p.links.begin() + 1);
    sched.linkRemoved(bc);
    EXPECT_FALSE(sched.refuseLink(d, a).has_value());
    b.link(d, a);
    sched.linkAdded(b.p.links.back());
    EXPECT_TRUE(sched.refuseLink(a, d).has_value());
    EXPECT_TRUE(sched.refuseLink(c, d).has_value()) << "C->A->B";
}

// A random layered network of 300 tasks in groups of 40, with a target and a deadline.
void buildLayered(Builder& b, std::mt19937& rng) {
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        if (i % 40 == 0) {
            b.summary("Group");
            continue;
        }
        b.task("T", static_cast<std::int64_t>(rng() % 5) * kDay + (rng() % 3) * 60, (i % 40 == 0) ? 1 : 2);
    }
    for (int i = 0; i < 700; ++i) {
        int x = 1 + static_cast<int>(rng() % n), y = 1 + static_cast<int>(rng() % n);
        if (x == y) continue;
        if (x > y) std::swap(x, y);
        if ((x - 1) % 40 == 0 && (y - 1) / 40 == (x - 1) / 40) continue;  // a summary and its own subtask
        b.link(x, y, static_cast<LinkType>(rng() % 4), static_cast<std::int64_t>(rng() % 5) * 120 - 240);
    }
    b[57].constraintType = ConstraintType::FinishNoLaterThan;
    b[57].constraintDate = at(2018, 11, 5, 17);
    b[120].deadline = at(2018, 11, 1, 17);
}

// The results a fresh scheduler computes from scratch.
::testing::AssertionResult sameAsFresh(const Project& p) {
    Project fresh = p;
    Scheduler full(fresh);
    full.recalculate();
    for (size_t i = 0; i < fresh.tasks.size(); ++i) {
        const Task& want = fresh.tasks[i];
        const Task& got = p.tasks[i];
        if (want.uid == 0) continue;
        if (got.start != want.start || got.finish != want.finish || got.lateStart != want.lateStart ||
            got.lateFinish != want.lateFinish || got.totalSlack != want.totalSlack || got.freeSlack != want.freeSlack ||
            got.critical != want.critical)
            return ::testing::AssertionFailure() << "uid " << want.uid << " differs";
    }
    if (p.finishDate != fresh.finishDate) return ::testing::AssertionFailure() << "project finish differs";
    return ::testing::AssertionSuccess();
}

// Every recalculation after small changes must give what a fresh scheduler
// computes from scratch.
TEST(SchedulerTest, RecalculationAfterChangesMatchesAFullOne) {
    std::mt19937 rng(7);
    Builder b(at(2018, 10, 22, 8));
    const int n = 300;
    buildLayered(b, rng);
    Scheduler sched(b.p);
    sched.recalculate();

    auto expectSame = [&](const char* step) { ASSERT_TRUE(sameAsFresh(b.p)) << step; };
    int against = 0;
    for (int round = 0; round < 30; ++round) {
        const size_t k = rng() % b.p.links.size();
        const Link removed = b.p.links[k];
        b.p.links.erase(b.p.links.begin() + static_cast<long>(k));
        sched.linkRemoved(removed);
        sched.recalculate();
        expectSame("removed");
        if (!sched.refuseLink(removed.successorUid, removed.predecessorUid)) {
            Link back = removed;
            std::swap(back.predecessorUid, back.successorUid);
            b.p.links.push_back(back);
            sched.linkAdded(back);
            sched.recalculate();
            expectSame("added reversed");
        }
        // A link against the row order, where it closes no loop, reorders the kept order.
        const int x = 2 + static_cast<int>(rng() % (n - 1)),
                  y = 1 + static_cast<int>(rng() % static_cast<unsigned>(x - 1));
        if (!sched.refuseLink(x, y)) {
            b.link(x, y);
            sched.linkAdded(b.p.links.back());
            ++against;
            sched.recalculate();
            expectSame("added against the rows");
        }
    }
    EXPECT_GT(against, 0);
    // The order kept through those additions answers loop tests as a fresh one does.
    {
        Project fresh = b.p;
        Scheduler other(fresh);
        for (int i = 0; i < 400; ++i) {
            const int x = 1 + static_cast<int>(rng() % n), y = 1 + static_cast<int>(rng() % n);
            ASSERT_EQ(sched.refuseLink(x, y).has_value(), other.refuseLink(x, y).has_value()) << x << "->" << y;
        }
    }
    b[200].duration = 9 * kDay;
    b[33].constraintType = ConstraintType::MustStartOn;
    b[33].constraintDate = at(2018, 10, 30, 8);
    sched.recalculate();
    expectSame("task fields");
}

// The host's way: it names the task it changed and the scheduler takes only
// that in. Pins (a finish-no-later-than before the finish, pulling every
// predecessor's late dates), deadlines, unpins and link changes in turn.
TEST(SchedulerTest, ReportedChangesMatchAFullRecalculation) {
    std::mt19937 rng(11);
    Builder b(at(2018, 10, 22, 8));
    buildLayered(b, rng);
    Scheduler sched(b.p);
    sched.recalculate();
    for (int round = 0; round < 25; ++round) {
        const int uid = 1 + static_cast<int>(rng() % 300);
        Task& t = b[uid];
        const ConstraintType beforeType = t.constraintType;
        const OptDate beforeDate = t.constraintDate, beforeDeadline = t.deadline;
        // Date first, then type, as the trace sets them; each write recalculates.
        t.constraintDate = *t.finish - static_cast<DateTime>(rng() % 4) * 1440;
        sched.taskChanged(uid);
        sched.recalculateReported();
        ASSERT_TRUE(sameAsFresh(b.p)) << "pin date, round " << round;
        t.constraintType = ConstraintType::FinishNoLaterThan;
        sched.taskChanged(uid);
        sched.recalculateReported();
        ASSERT_TRUE(sameAsFresh(b.p)) << "pinned, round " << round;
        if (round % 3 == 0) {
            t.deadline = *t.start;
            sched.taskChanged(uid);
            sched.recalculateReported();
            ASSERT_TRUE(sameAsFresh(b.p)) << "deadline, round " << round;
        }
        if (round % 4 == 1) {
            const size_t k = rng() % b.p.links.size();
            const Link removed = b.p.links[k];
            b.p.links.erase(b.p.links.begin() + static_cast<long>(k));
            sched.linkRemoved(removed);
            sched.recalculateReported();
            ASSERT_TRUE(sameAsFresh(b.p)) << "link removed, round " << round;
        }
        t.constraintDate.reset();
        sched.taskChanged(uid);
        sched.recalculateReported();
        t.constraintType = beforeType;
        t.constraintDate = beforeDate;
        t.deadline = beforeDeadline;
        sched.taskChanged(uid);
        sched.recalculateReported();
        ASSERT_TRUE(sameAsFresh(b.p)) << "unpinned, round " << round;
    }
    // Nothing changed: the results stay as they are.
    sched.recalculateReported();
    EXPECT_TRUE(sameAsFresh(b.p));

    // A run that fails half-way (a date past the years scheduled) leaves
    // nothing behind that later runs trip over.
    const OptDate keep = b[10].constraintDate;
    const ConstraintType keepType = b[10].constraintType;
    b[10].constraintType = ConstraintType::StartNoEarlierThan;
    b[10].constraintDate = at(2250, 1, 4, 8);
    b[250].duration += kDay;
    sched.taskChanged(10);
    sched.taskChanged(250);
    EXPECT_THROW(sched.recalculateReported(), ScheduleError);
    b[10].constraintType = keepType;
    b[10].constraintDate = keep;
    sched.recalculateReported();
    ASSERT_TRUE(sameAsFresh(b.p)) << "after the failed run";
    for (const int uid : {250, 290, 120}) {
        b[uid].duration += 2 * kDay;
        sched.taskChanged(uid);
        sched.recalculateReported();
        ASSERT_TRUE(sameAsFresh(b.p)) << "uid " << uid << " after the failed run";
    }
}

}  // namespace

// The network and the tables let go between calculations are built again on
// demand: loop tests, link changes, reported task changes and a split task's
// work as the file held it come out as if they had been kept.
TEST(SchedulerTest, ReleasedTablesAreBuiltAgainWithTheSameResults) {
    std::mt19937 rng(5);
    Builder b(at(2018, 10, 22, 8));
    buildLayered(b, rng);
    Scheduler sched(b.p);
    sched.recalculate();
    for (int round = 0; round < 8; ++round) {
        sched.releaseWork();
        const int x = 1 + static_cast<int>(rng() % 300), y = 1 + static_cast<int>(rng() % 300);
        Project fresh = b.p;
        Scheduler other(fresh);
        ASSERT_EQ(sched.refuseLink(x, y).has_value(), other.refuseLink(x, y).has_value()) << x << "->" << y;
        sched.releaseWork();
        if (!sched.refuseLink(x, y)) {
            b.link(x, y);
            sched.linkAdded(b.p.links.back());
        }
        sched.releaseWork();
        Task& t = b[1 + static_cast<int>(rng() % 300)];
        t.constraintType = ConstraintType::FinishNoLaterThan;
        t.constraintDate = *t.finish - 1440;
        sched.taskChanged(t.uid);
        sched.recalculateReported();
        ASSERT_TRUE(sameAsFresh(b.p)) << "round " << round;
    }

    Builder s(at(2018, 10, 22, 8));
    const int p = s.task("P", 2 * kDay);
    const int x = s.task("X", 4 * kDay);
    s.link(p, x);
    Assignment a;
    a.taskUid = x;
    a.resourceUid = -65535;
    a.remainingByTime = byDay(at(2018, 10, 22, 8), {8, 8, 0, 8, 8});
    s.p.assignments.push_back(a);
    Scheduler split(s.p);
    split.recalculate();
    ASSERT_TRUE(s.p.assignments.back().remainingMoved);
    split.releaseWork();
    const Link taken = s.p.links.front();
    s.p.links.erase(s.p.links.begin());
    split.linkRemoved(taken);
    split.recalculate();
    EXPECT_EQ(s[x].finish, at(2018, 10, 26, 17));
    EXPECT_FALSE(s.p.assignments.back().remainingMoved);
    EXPECT_EQ(s.p.assignments.back().remainingByTime.size(), 5u);
}
