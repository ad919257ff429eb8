#pragma once
// An optional integer in the integer's own size: the lowest value of the type
// stands for "unset". A task holds a dozen optional dates and numbers, and a
// schedule holds a hundred thousand tasks: std::optional's flag doubles each.
// The interface is std::optional's, so code reads the same either way.

#include <cassert>
#include <compare>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>

namespace nodrava::schedule {

template <std::integral T>
class CompactOptional {
public:
    using value_type = T;
    // No date or minute count the schedule reads or computes comes near it.
    static constexpr T kUnset = std::numeric_limits<T>::min();

    constexpr CompactOptional() noexcept = default;
    constexpr CompactOptional(std::nullopt_t) noexcept {}
    constexpr CompactOptional(T value) noexcept : value_(value) { assert(value != kUnset); }
    constexpr explicit CompactOptional(const std::optional<T>& value) noexcept : value_(value.value_or(kUnset)) {}

    constexpr CompactOptional& operator=(std::nullopt_t) noexcept {
        value_ = kUnset;
        return *this;
    }

    constexpr bool has_value() const noexcept { return value_ != kUnset; }
    constexpr explicit operator bool() const noexcept { return has_value(); }

    constexpr T& operator*() noexcept {
        assert(has_value());
        return value_;
    }
    constexpr const T& operator*() const noexcept {
        assert(has_value());
        return value_;
    }
    constexpr T* operator->() noexcept { return &**this; }
    constexpr const T* operator->() const noexcept { return &**this; }

    constexpr T& value() {
        if (!has_value()) throw std::bad_optional_access();
        return value_;
    }
    constexpr const T& value() const {
        if (!has_value()) throw std::bad_optional_access();
        return value_;
    }
    template <class U>
    constexpr T value_or(U&& fallback) const {
        return has_value() ? value_ : static_cast<T>(std::forward<U>(fallback));
    }

    constexpr void reset() noexcept { value_ = kUnset; }
    constexpr T& emplace(T value) noexcept { return *(*this = value); }

    constexpr std::optional<T> asOptional() const { return has_value() ? std::optional<T>(value_) : std::nullopt; }

    // Ordered as std::optional orders: unset before every value. The marker is
    // the type's lowest value, so the stored values compare that way as they are.
    friend constexpr bool operator==(const CompactOptional&, const CompactOptional&) = default;
    friend constexpr std::strong_ordering operator<=>(const CompactOptional& a, const CompactOptional& b) {
        return a.value_ <=> b.value_;
    }
    friend constexpr bool operator==(const CompactOptional& a, std::nullopt_t) { return !a.has_value(); }
    friend constexpr std::strong_ordering operator<=>(const CompactOptional& a, std::nullopt_t) {
        return a.has_value() <=> false;
    }
    friend constexpr bool operator==(const CompactOptional& a, const T& b) { return a.has_value() && a.value_ == b; }
    friend constexpr std::strong_ordering operator<=>(const CompactOptional& a, const T& b) {
        return a.has_value() ? a.value_ <=> b : std::strong_ordering::less;
    }
    // std::optional's own mixed operators would take an unset side for a
    // value and answer wrongly; say which side is meant with asOptional() or
    // the explicit constructor instead.
    friend bool operator==(const CompactOptional&, const std::optional<T>&) = delete;
    friend bool operator==(const std::optional<T>&, const CompactOptional&) = delete;
    friend std::strong_ordering operator<=>(const CompactOptional&, const std::optional<T>&) = delete;
    friend bool operator<(const std::optional<T>&, const CompactOptional&) = delete;
    friend bool operator<(const CompactOptional&, const std::optional<T>&) = delete;
    friend bool operator>(const std::optional<T>&, const CompactOptional&) = delete;
    friend bool operator>(const CompactOptional&, const std::optional<T>&) = delete;
    friend bool operator<=(const std::optional<T>&, const CompactOptional&) = delete;
    friend bool operator<=(const CompactOptional&, const std::optional<T>&) = delete;
    friend bool operator>=(const std::optional<T>&, const CompactOptional&) = delete;
    friend bool operator>=(const CompactOptional&, const std::optional<T>&) = delete;

    // Written as test failures show std::optional; a template, so this header needs no streams.
    template <class Stream>
    requires requires(Stream& out, T v) { out << v; }
    friend Stream& operator<<(Stream& out, const CompactOptional& o) {
        if (o.has_value()) out << '(' << o.value_ << ')';
        else out << "(nullopt)";
        return out;
    }

private:
    T value_ = kUnset;
};

}  // namespace nodrava::schedule
