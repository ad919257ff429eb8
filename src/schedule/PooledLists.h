#pragma once
// Many short lists (one per task or node of a large schedule) in one block:
// each list is a stretch of the block with room to grow, instead of a vector
// of its own with its header, its allocation and its spare capacity. Lists are
// sized when they are laid out and grow only by the odd link added later: one
// that outgrows its room moves to the end of the block.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nodrava::schedule {

template <class T>
class PooledLists {
public:
    // One list seen as a range. Valid until the next append to any list.
    template <class E>
    class Range {
    public:
        Range(E* first, std::size_t n) : first_(first), n_(n) {}
        E* begin() const { return first_; }
        E* end() const { return first_ + n_; }
        E* data() const { return first_; }
        std::size_t size() const { return n_; }
        bool empty() const { return n_ == 0; }
        E& operator[](std::size_t k) const { return first_[k]; }
        E& back() const { return first_[n_ - 1]; }

    private:
        E* first_;
        std::size_t n_;
    };

    void clear() {
        slots_.clear();
        pool_.clear();
        holes_ = 0;
    }
    // Room for `lists` lists holding `elements` in all, so that laying them out
    // allocates once.
    void reserve(std::size_t lists, std::size_t elements) {
        slots_.reserve(lists);
        pool_.reserve(elements);
    }
    // A new empty list at the end, with room for `room` elements.
    void addList(std::size_t room) {
        slots_.push_back({static_cast<std::uint32_t>(pool_.size()), 0, static_cast<std::uint32_t>(room)});
        pool_.resize(pool_.size() + room);
    }
    std::size_t size() const { return slots_.size(); }
    // Where list v's place in the block is noted, for a prefetch ahead of a walk.
    const void* slotOf(std::size_t v) const { return &slots_[v]; }

    Range<T> operator[](std::size_t v) {
        const Slot& s = slots_[v];
        return {pool_.data() + s.offset, s.size};
    }
    Range<const T> operator[](std::size_t v) const {
        const Slot& s = slots_[v];
        return {pool_.data() + s.offset, s.size};
    }

    void push_back(std::size_t v, const T& x) {
        if (slots_[v].size == slots_[v].room) grow(v);
        Slot& s = slots_[v];
        pool_[s.offset + s.size++] = x;
    }
    void pop_back(std::size_t v) { --slots_[v].size; }

private:
    struct Slot {
        std::uint32_t offset, size, room;
    };

    // List v is full: it moves to the end of the block with twice the room.
    // Once the rooms left behind make up half the block (links removed and
    // added again over a long session), every list is laid out afresh instead.
    void grow(std::size_t v) {
        Slot& s = slots_[v];
        const std::uint32_t room = std::max<std::uint32_t>(4, 2 * s.room);
        if (holes_ + s.room >= pool_.size() / 2) {
            s.room = room;
            layOutAgain();
            return;
        }
        const std::size_t offset = pool_.size();
        // The block grows by an eighth, not double: it is most of the memory.
        if (offset + room > pool_.capacity()) pool_.reserve(offset + offset / 8 + room);
        pool_.resize(offset + room);
        std::copy_n(pool_.begin() + s.offset, s.size, pool_.begin() + static_cast<std::ptrdiff_t>(offset));
        holes_ += s.room;
        s.offset = static_cast<std::uint32_t>(offset);
        s.room = room;
    }
    void layOutAgain() {
        std::size_t total = 0;
        for (const Slot& s : slots_) total += s.room;
        std::vector<T> pool;
        pool.reserve(total + total / 8);
        for (Slot& s : slots_) {
            const std::size_t offset = pool.size();
            pool.insert(pool.end(), pool_.begin() + s.offset, pool_.begin() + s.offset + s.size);
            pool.resize(offset + s.room);
            s.offset = static_cast<std::uint32_t>(offset);
        }
        pool_.swap(pool);
        holes_ = 0;
    }

    std::vector<Slot> slots_;
    std::vector<T> pool_;
    std::size_t holes_ = 0;  // elements of the block no list uses any more
};

}  // namespace nodrava::schedule
