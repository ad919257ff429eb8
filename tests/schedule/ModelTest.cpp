#include "schedule/Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

using namespace nodrava::schedule;

namespace {

Project withUids(const std::vector<int>& uids) {
    Project p;
    for (int uid : uids) p.tasks.emplace_back().uid = uid;
    p.reindex();
    return p;
}

}  // namespace

TEST(ProjectUids, EveryRowIsFoundByItsUidWhetherTheUidsAreCompactOrScattered) {
    // Compact, compact with gaps (still a table), scattered, negative, none.
    const std::vector<std::vector<int>> layouts = {{0, 1, 2, 3, 4}, {7, 3, 1000}, {1, 2, INT_MAX, 40}, {-5, 0, 9}, {}};
    for (const auto& uids : layouts) {
        const Project p = withUids(uids);
        for (size_t i = 0; i < uids.size(); ++i) {
            EXPECT_EQ(p.indexOfUid(uids[i]), static_cast<int>(i)) << uids[i];
            EXPECT_EQ(p.taskByUid(uids[i]), &p.tasks[i]);
        }
        for (int absent : {-1, 6, 999, 1001, 1 << 20, INT_MIN}) {
            if (std::find(uids.begin(), uids.end(), absent) != uids.end()) continue;
            EXPECT_EQ(p.indexOfUid(absent), -1) << absent;
            EXPECT_EQ(p.taskByUid(absent), nullptr) << absent;
        }
    }
}

TEST(ProjectUids, AUidGivenTwiceAnswersWithItsFirstRowAndReindexFollowsChanges) {
    for (const std::vector<int>& uids : {std::vector<int>{4, 2, 4}, std::vector<int>{4, 2, -3, 4}}) {
        Project p = withUids(uids);
        EXPECT_EQ(p.indexOfUid(4), 0);
        p.tasks.erase(p.tasks.begin());
        p.reindex();
        EXPECT_EQ(p.indexOfUid(4), static_cast<int>(uids.size()) - 2);
        EXPECT_EQ(p.indexOfUid(2), 0);
    }
}

TEST(TaskBaselines, AbsentBaselinesReadEmptyAndOneWrittenLeavesTheOthersUnset) {
    Task t;
    for (int n = 0; n < Task::kBaselineCount; ++n) {
        EXPECT_FALSE(t.baseline(n).start) << n;
        EXPECT_FALSE(t.baseline(n).finish) << n;
    }
    t.editBaseline(4).finish = makeDateTime(2024, 3, 9);
    const Task copy = t;
    for (int n = 0; n < Task::kBaselineCount; ++n) {
        EXPECT_FALSE(copy.baseline(n).start) << n;
        EXPECT_EQ(copy.baseline(n).finish, n == 4 ? OptDate(makeDateTime(2024, 3, 9)) : OptDate()) << n;
    }
}
