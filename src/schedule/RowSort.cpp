#include "schedule/RowSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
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

// Below this many rows a comparison sort is cheaper than eight counting passes.
constexpr size_t kFewRows = 64;

}  // namespace

RowKeys::RowKeys(const Project& project, const std::vector<int>& rows, std::vector<RowSortKey> keys)
    : keys_(std::move(keys)), width_(keys_.size()) {
    const size_t n = project.tasks.size();
    coded_ = std::none_of(keys_.begin(), keys_.end(), [](const RowSortKey& k) { return comparesAsText(*k.field); });
    if (coded_) codes_.assign(n * width_, kEmptyCode);
    else values_.resize(n * width_);
    // The records lie apart: ask for the ones ahead (the head of each, where
    // its own fields sit), so that their fetches overlap.
    constexpr size_t kAhead = 8;
    constexpr size_t kHead = std::min<size_t>(sizeof(Task), 128);
    for (size_t j = 0; j < rows.size(); ++j) {
        if (j + kAhead < rows.size()) {
            const char* ahead = reinterpret_cast<const char*>(&project.tasks[static_cast<size_t>(rows[j + kAhead])]);
            for (size_t at = 0; at < kHead; at += 64) __builtin_prefetch(ahead + at);
        }
        const int i = rows[j];
        const Task& t = project.tasks[static_cast<size_t>(i)];
        if (t.isNull) continue;
        for (size_t k = 0; k < width_; ++k) {
            const FieldValueView v = fieldValueView(project, t, *keys_[k].field);
            const size_t at = static_cast<size_t>(i) * width_ + k;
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
    // Least significant byte of the last key first; a byte that is the same in
    // every row moves nothing and is skipped.
    struct Item {
        std::uint64_t code;
        int row;
    };
    const size_t m = rows.size();
    std::vector<Item> items(m), spare(m);
    for (size_t k = width_; k-- > 0;) {
        for (size_t j = 0; j < m; ++j) items[j] = {codes_[static_cast<size_t>(rows[j]) * width_ + k], rows[j]};
        std::array<std::array<size_t, 256>, 8> counts{};
        for (const Item& it : items)
            for (int byte = 0; byte < 8; ++byte) ++counts[byte][(it.code >> (8 * byte)) & 0xFF];
        for (int byte = 0; byte < 8; ++byte) {
            auto& count = counts[byte];
            if (count[(items[0].code >> (8 * byte)) & 0xFF] == m) continue;
            size_t next = 0;
            for (size_t& c : count) next += std::exchange(c, next);
            for (const Item& it : items) spare[count[(it.code >> (8 * byte)) & 0xFF]++] = it;
            items.swap(spare);
        }
        for (size_t j = 0; j < m; ++j) rows[j] = items[j].row;
    }
}

}  // namespace nodrava::schedule
