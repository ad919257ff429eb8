#include "host/LinkNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using nodrava::host::LinkNumbers;

// Against a list that is erased from for real: every number's place, through
// appends, removals anywhere and the removal of the newest link.
TEST(LinkNumbers, PlacesFollowTheListAsItLosesLinks) {
    LinkNumbers numbers;
    std::vector<int> list;  // the numbers in list order
    numbers.reset(50);
    for (int i = 0; i < 50; ++i) list.push_back(i);
    std::mt19937 rng(1);
    for (int step = 0; step < 5000; ++step) {
        switch (rng() % 3) {
            case 0: list.push_back(numbers.add()); break;
            case 1:
                if (!list.empty()) {
                    const size_t at = rng() % list.size();
                    numbers.remove(list[at]);
                    list.erase(list.begin() + static_cast<long>(at));
                }
                break;
            default:  // a trial link: added and taken out at once
                numbers.remove(numbers.add());
        }
        for (size_t k = 0; k < list.size(); k += 1 + list.size() / 16)
            ASSERT_EQ(numbers.place(list[k]), static_cast<int>(k)) << "step " << step;
    }
}
