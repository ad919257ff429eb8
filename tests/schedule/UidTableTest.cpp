// The pointer-per-UID table: compact UIDs, UIDs far beyond them, negative ones,
// and entries set after the table was sized, each found again and removable.

#include "schedule/UidTable.h"

#include <gtest/gtest.h>

#include <vector>

using nodrava::schedule::UidTable;

TEST(UidTableTest, EveryUidFoundWhereverItIsKept) {
    std::vector<int> values(8);
    UidTable<int> t;
    t.reset(3, 3);
    const std::vector<int> uids = {1, 3, 0, 2000000000, -7, 1500, 4};  // sized for 0..3, then far, negative, near
    for (size_t k = 0; k < uids.size(); ++k) t.set(uids[k], &values[k]);
    for (size_t k = 0; k < uids.size(); ++k) EXPECT_EQ(t.get(uids[k]), &values[k]) << "UID " << uids[k];
    EXPECT_EQ(t.get(2), nullptr);
    EXPECT_EQ(t.get(1499), nullptr);
    EXPECT_EQ(t.get(-1), nullptr);

    // A UID kept in the hash map stays found when a later one would widen the table.
    t.set(900, &values[7]);
    EXPECT_EQ(t.get(1500), &values[5]);
    EXPECT_EQ(t.get(900), &values[7]);

    for (int uid : uids) t.set(uid, nullptr);
    for (int uid : uids) EXPECT_EQ(t.get(uid), nullptr) << "UID " << uid;

    t.clear();
    EXPECT_EQ(t.get(900), nullptr);
}
