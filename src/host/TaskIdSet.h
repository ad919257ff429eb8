#pragma once
// A set of task IDs, a bit per ID: a walk asks it about every link it meets, so
// it must stay small enough to sit in the processor's nearest cache.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nodrava::host {

class TaskIdSet {
public:
    TaskIdSet() = default;
    // Room for IDs 0..maxId without growing.
    explicit TaskIdSet(long maxId) : words_(maxId < 0 ? 0 : static_cast<size_t>(maxId) / 64 + 1, 0) {}

    // IDs outside the set's room (negative ones too) are never in it.
    bool contains(long id) const {
        const auto i = static_cast<unsigned long>(id);
        return i / 64 < words_.size() && (words_[i / 64] >> (i % 64) & 1u) != 0;
    }
    // Grows as needed; a negative ID is ignored.
    void insert(long id) {
        if (id < 0) return;
        const auto i = static_cast<unsigned long>(id);
        if (i / 64 >= words_.size()) words_.resize(i / 64 + 1, 0);
        words_[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    void erase(long id) {
        const auto i = static_cast<unsigned long>(id);
        if (i / 64 < words_.size()) words_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
    }
    size_t size() const {
        size_t n = 0;
        for (std::uint64_t w : words_) n += static_cast<size_t>(std::popcount(w));
        return n;
    }
    bool empty() const { return size() == 0; }
    // The least ID held; -1 when none is.
    long least() const {
        for (size_t w = 0; w < words_.size(); ++w)
            if (words_[w] != 0) return static_cast<long>(w * 64 + static_cast<size_t>(std::countr_zero(words_[w])));
        return -1;
    }
    // The IDs held, in ascending order.
    std::vector<long> ids() const {
        std::vector<long> out;
        out.reserve(size());
        for (size_t w = 0; w < words_.size(); ++w)
            for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
                out.push_back(static_cast<long>(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
        return out;
    }

private:
    std::vector<std::uint64_t> words_;
};

}  // namespace nodrava::host
