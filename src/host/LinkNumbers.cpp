#include "host/LinkNumbers.h"

#include <algorithm>

namespace nodrava::host {

void LinkNumbers::reset(int count) {
    next_ = count;
    removed_.assign(static_cast<size_t>(count) + 1, 0);
    tree_.assign(removed_.size() + 1, 0);
}

void LinkNumbers::grow(int capacity) {
    removed_.resize(static_cast<size_t>(capacity), 0);
    tree_.assign(removed_.size() + 1, 0);
    for (size_t i = 0; i < removed_.size(); ++i) {
        if (!removed_[i]) continue;
        for (size_t k = i + 1; k < tree_.size(); k += k & (~k + 1)) ++tree_[k];
    }
}

int LinkNumbers::add() {
    if (static_cast<size_t>(next_) >= removed_.size()) grow(std::max(16, 2 * next_));
    return next_++;
}

int LinkNumbers::place(int number) const {
    int before = 0;
    for (size_t k = static_cast<size_t>(number); k > 0; k -= k & (~k + 1)) before += tree_[k];
    return number - before;
}

void LinkNumbers::remove(int number) {
    // The newest link (a trial link) gives its number back.
    if (number == next_ - 1) {
        --next_;
        return;
    }
    removed_[static_cast<size_t>(number)] = 1;
    for (size_t k = static_cast<size_t>(number) + 1; k < tree_.size(); k += k & (~k + 1)) ++tree_[k];
}

}  // namespace nodrava::host
