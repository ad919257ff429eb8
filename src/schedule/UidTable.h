#pragma once
// A pointer per task UID for a large schedule: a plain table for the compact
// UIDs that files number from 1, a hash map only for the UIDs beyond it, so
// that the usual file costs one pointer per task instead of a hash node.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace nodrava::schedule {

template <class T>
class UidTable {
public:
    // Empties the table and makes room for UIDs up to `maxUid` among `count`
    // tasks: the plain table reaches as far as compact numbering would.
    void reset(int maxUid, std::size_t count) {
        clear();
        if (maxUid >= 0 && static_cast<std::size_t>(maxUid) <= limit(count)) {
            dense_.assign(static_cast<std::size_t>(maxUid) + 1, nullptr);
        }
        count_ = count;
    }
    void clear() {
        dense_.clear();
        scattered_.clear();
        count_ = 0;
    }
    // The entry of `uid`, nullptr when there is none.
    T* get(int uid) const {
        if (uid >= 0 && static_cast<std::size_t>(uid) < dense_.size()) return dense_[static_cast<std::size_t>(uid)];
        if (scattered_.empty()) return nullptr;
        const auto it = scattered_.find(uid);
        return it == scattered_.end() ? nullptr : it->second;
    }
    // Sets the entry of `uid`; nullptr takes it out.
    void set(int uid, T* p) {
        if (uid >= 0 && static_cast<std::size_t>(uid) < dense_.size()) {
            dense_[static_cast<std::size_t>(uid)] = p;
        } else if (uid >= 0 && static_cast<std::size_t>(uid) <= limit(count_) && scattered_.empty()) {
            dense_.resize(static_cast<std::size_t>(uid) + 1, nullptr);
            dense_[static_cast<std::size_t>(uid)] = p;
            ++count_;
        } else if (p) {
            scattered_[uid] = p;
        } else {
            scattered_.erase(uid);
        }
    }

private:
    static std::size_t limit(std::size_t count) { return 4 * count + 1024; }
    std::vector<T*> dense_;
    std::unordered_map<int, T*> scattered_;
    std::size_t count_ = 0;
};

}  // namespace nodrava::schedule
