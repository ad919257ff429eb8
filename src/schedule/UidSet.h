#pragma once
// A set of task UIDs that is asked about every row of a large schedule: a flag
// per UID while the UIDs are compact (as files number them), a hash set when
// they are scattered.

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace nodrava::schedule {

class UidSet {
public:
    // The set holds exactly these UIDs afterwards.
    void assign(const std::vector<int>& uids) {
        clear();
        if (uids.empty()) return;
        const auto [lo, hi] = std::minmax_element(uids.begin(), uids.end());
        if (*lo >= 0 && static_cast<std::size_t>(*hi) <= 4 * uids.size() + 1024) {
            flags_.assign(static_cast<std::size_t>(*hi) + 1, 0);
            for (int uid : uids) flags_[static_cast<std::size_t>(uid)] = 1;
        } else {
            scattered_.insert(uids.begin(), uids.end());
        }
    }
    void clear() {
        flags_.clear();
        scattered_.clear();
    }
    bool contains(int uid) const {
        if (!flags_.empty())
            return uid >= 0 && static_cast<std::size_t>(uid) < flags_.size() && flags_[static_cast<std::size_t>(uid)];
        return !scattered_.empty() && scattered_.count(uid) != 0;
    }

private:
    std::vector<char> flags_;
    std::unordered_set<int> scattered_;
};

}  // namespace nodrava::schedule
