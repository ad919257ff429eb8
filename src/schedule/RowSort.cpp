#include "schedule/RowSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <utility>

namespace nodrava::schedule {

namespace {

constexpr std::uint64_t kEmptyCode = std::numeric_limits<std::uint64_t>::max();

// A finite number as an unsigned code in the same order; -0 and 0 alike.
std::uint64_t orderedCode(double v) {
    if (v == 0) v = 0;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    constexpr std::uint64_t sign = std::uint64_t{1} << 63;
    return (bits & sign) ? ~bits : bits | sign;
}

// Below this many rows a comparison sort is cheaper than the counting passes.
constexpr size_t kFewRows = 64;

struct CodedRow {
    std::uint64_t code;
    int row;
};

// Stable counting sorts of `items` by bits [from, to) of key(item), in passes of
// at most twelve bits (the counts, 16 KiB, stay in the nearest cache), as even as they go.
template <class Item, class Key>
void countingSort(std::span<Item> items, std::span<Item> spare, unsigned from, unsigned to, Key key) {
    constexpr unsigned kMostBits = 12;
    const unsigned passes = (to - from + kMostBits - 1) / kMostBits;
    if (passes == 0) return;
    const unsigned step = (to - from + passes - 1) / passes;
    std::array<std::uint32_t, size_t{1} << kMostBits> counts;
    for (unsigned shift = from; shift < to; shift += step) {
        const unsigned width = std::min(step, to - shift);
        const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
        std::fill_n(counts.begin(), mask + 1, 0);
        for (const Item& it : items) ++counts[(key(it) >> shift) & mask];
        std::uint32_t next = 0;
        for (size_t b = 0; b <= mask; ++b) next += std::exchange(counts[b], next);
        for (const Item& it : items) spare[counts[(key(it) >> shift) & mask]++] = it;
        std::swap(items, spare);
    }
    // An odd number of passes leaves the result in the spare.
    if (passes % 2 != 0) std::copy(items.begin(), items.end(), spare.begin());
}

}  // namespace

RowKeys::RowKeys(const Project& project, const std::vector<int>& rows, std::vector<RowSortKey> keys)
    : keys_(std::move(keys)), width_(keys_.size()) {
    const size_t n = project.tasks.size();
    coded_ = std::none_of(keys_.begin(), keys_.end(), [](const RowSortKey& k) { return comparesAsText(*k.field); });
    if (coded_) codes_.assign(n * width_, kEmptyCode);
    else values_.resize(n * width_);
    // The records lie apart: ask for the ones ahead (the head of each, where
    // its own fields sit), far enough ahead that the fetches overlap the
    // memory's whole wait.
    constexpr size_t kAhead = 32;
    constexpr size_t kHead = std::min<size_t>(sizeof(Task), 128);
    // A task's own dates are read straight from the record.
    std::vector<OptDate Task::*> dates(width_, nullptr);
    if (coded_)
        for (size_t k = 0; k < width_; ++k)
            if (!keys_[k].field->custom) dates[k] = ownDateMember(keys_[k].field->id);
    for (size_t j = 0; j < rows.size(); ++j) {
        if (j + kAhead < rows.size()) {
            const char* ahead = reinterpret_cast<const char*>(&project.tasks[static_cast<size_t>(rows[j + kAhead])]);
            for (size_t at = 0; at < kHead; at += 64) __builtin_prefetch(ahead + at);
        }
        const int i = rows[j];
        const Task& t = project.tasks[static_cast<size_t>(i)];
        if (t.isNull) continue;
        for (size_t k = 0; k < width_; ++k) {
            const size_t at = static_cast<size_t>(i) * width_ + k;
            if (dates[k]) {
                // As its value reads: none when unset, which comes last.
                if (const OptDate& d = t.*dates[k]) {
                    const std::uint64_t c = orderedCode(static_cast<double>(*d));
                    codes_[at] = keys_[k].ascending ? c : ~c;
                }
                continue;
            }
            const FieldValueView v = fieldValueView(project, t, *keys_[k].field);
            if (!coded_) {
                values_[at] = v;
                continue;
            }
            // Empty, or a number that is none (no field reads one): last either way.
            if (v.kind == FieldValue::Kind::Empty || std::isnan(v.number)) continue;
            // Descending: the complement, which never meets the empty code.
            const std::uint64_t c = orderedCode(v.number);
            codes_[at] = keys_[k].ascending ? c : ~c;
        }
    }
}

bool RowKeys::before(int a, int b) const {
    const size_t x = static_cast<size_t>(a) * width_, y = static_cast<size_t>(b) * width_;
    if (coded_) {
        for (size_t k = 0; k < width_; ++k)
            if (codes_[x + k] != codes_[y + k]) return codes_[x + k] < codes_[y + k];
        return a < b;
    }
    for (size_t k = 0; k < width_; ++k) {
        const FieldValueView& p = values_[x + k];
        const FieldValueView& q = values_[y + k];
        const int c = compareFieldValues(p, q);
        if (c != 0) {
            const bool emptyInvolved = p.kind == FieldValue::Kind::Empty || q.kind == FieldValue::Kind::Empty;
            return (keys_[k].ascending || emptyInvolved) ? c < 0 : c > 0;
        }
    }
    return a < b;
}

bool RowKeys::isSorted(const std::vector<int>& rows) const {
    return std::is_sorted(rows.begin(), rows.end(), [this](int a, int b) { return before(a, b); });
}

void RowKeys::sort(std::vector<int>& rows) const {
    if (isSorted(rows)) return;
    // The counting passes keep equal keys in the order they come, so ties end
    // in row order only when the rows start in it.
    if (coded_ && rows.size() >= kFewRows && std::is_sorted(rows.begin(), rows.end())) {
        sortByCodes(rows);
        return;
    }
    std::sort(rows.begin(), rows.end(), [this](int a, int b) { return before(a, b); });
}

void RowKeys::sortByCodes(std::vector<int>& rows) const {
    // Each key by as many bits as its values span: the codes as offsets from
    // the least, without the low bits they all share (a date in minutes leaves
    // most of a double's low bits zero), and an empty value one past the
    // greatest. Sorted up to twelve bits a counting pass; where every key and the
    // row fit in one word, all keys at once in that word, else key by key, the
    // least significant first.
    const size_t m = rows.size();
    struct Span {
        std::uint64_t least = kEmptyCode, emptyKey = 0;
        unsigned low = 0, bits = 0;  // no bits: the same value in every row
        std::uint64_t key(std::uint64_t code) const { return code == kEmptyCode ? emptyKey : (code - least) >> low; }
    };
    auto code = [&](int row, size_t k) { return codes_[static_cast<size_t>(row) * width_ + k]; };
    auto spanOf = [&](size_t k) {
        // The bits that differ from any one value are those that differ among them all.
        Span s;
        std::uint64_t most = 0, differ = 0, one = kEmptyCode;
        bool anyEmpty = false;
        for (const int r : rows) {
            const std::uint64_t c = code(r, k);
            if (c == kEmptyCode) {
                anyEmpty = true;
                continue;
            }
            if (one == kEmptyCode) one = c;
            s.least = std::min(s.least, c);
            most = std::max(most, c);
            differ |= c ^ one;
        }
        if (s.least == kEmptyCode || (s.least == most && !anyEmpty)) return s;
        s.low = differ == 0 ? 0 : static_cast<unsigned>(std::countr_zero(differ));
        s.emptyKey = ((most - s.least) >> s.low) + 1;  // fits: least < kEmptyCode
        s.bits = static_cast<unsigned>(std::bit_width(anyEmpty ? s.emptyKey : s.emptyKey - 1));
        return s;
    };

    std::vector<Span> spans(width_);
    unsigned allBits = 0;
    for (size_t k = 0; k < width_; ++k) {
        spans[k] = spanOf(k);
        allBits += spans[k].bits;
    }
    // Each row's place in the low bits is the row itself where the rows are
    // known to fit there, so the sorted words give the rows without a look
    // back at the list.
    const unsigned rowBits = static_cast<unsigned>(std::bit_width(static_cast<unsigned>(rows.back())));
    if (allBits + rowBits <= 64) {
        const std::uint64_t rowMask = (std::uint64_t{1} << rowBits) - 1;
        // Written in full before they are read: no need to clear them first.
        auto packed = std::make_unique_for_overwrite<std::uint64_t[]>(m);
        auto spare = std::make_unique_for_overwrite<std::uint64_t[]>(m);
        for (size_t j = 0; j < m; ++j) {
            std::uint64_t word = 0;
            for (size_t k = 0; k < width_; ++k)
                if (spans[k].bits) word = word << spans[k].bits | spans[k].key(code(rows[j], k));
            packed[j] = word << rowBits | static_cast<std::uint64_t>(rows[j]);
        }
        countingSort(std::span(packed.get(), m), std::span(spare.get(), m), rowBits, rowBits + allBits,
                     [](std::uint64_t v) { return v; });
        for (size_t j = 0; j < m; ++j) rows[j] = static_cast<int>(packed[j] & rowMask);
        return;
    }
    std::vector<int> sorted(m);
    std::vector<CodedRow> items(m), spare(m);
    for (size_t k = width_; k-- > 0;) {
        // The rows have moved since the spans were taken, but not their values.
        const Span& s = spans[k];
        if (!s.bits) continue;
        for (size_t j = 0; j < m; ++j) items[j] = {s.key(code(rows[j], k)), rows[j]};
        countingSort(std::span(items), std::span(spare), 0, s.bits, [](const CodedRow& it) { return it.code; });
        for (size_t j = 0; j < m; ++j) sorted[j] = items[j].row;
        rows.swap(sorted);
    }
}

}  // namespace nodrava::schedule
