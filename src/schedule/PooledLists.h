#pragma once
// Many short lists (one per task or node of a large schedule) in one block:
// each list is a stretch of the block with room to grow, instead of a vector
// of its own with its header, its allocation and its spare capacity. A list
// that outgrows its room moves to the end of the block; what it leaves behind
// is not used again, which is cheap because lists are sized when they are laid
// out and grow only by the odd link added later.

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
        Slot& s = slots_[v];
        if (s.size == s.room) {
            const std::uint32_t room = std::max<std::uint32_t>(4, 2 * s.room);
            const std::size_t offset = pool_.size();
            // The block grows by an eighth, not double: it is most of the memory.
            if (offset + room > pool_.capacity()) pool_.reserve(offset + offset / 8 + room);
            pool_.resize(offset + room);
            std::copy_n(pool_.begin() + s.offset, s.size, pool_.begin() + static_cast<std::ptrdiff_t>(offset));
            s.offset = static_cast<std::uint32_t>(offset);
            s.room = room;
        }
        pool_[s.offset + s.size++] = x;
    }
    void pop_back(std::size_t v) { --slots_[v].size; }

private:
    struct Slot {
        std::uint32_t offset, size, room;
    };
    std::vector<Slot> slots_;
    std::vector<T> pool_;
};

}  // namespace nodrava::schedule
