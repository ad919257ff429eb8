#include "host/Vb.h"

#include "host/HostError.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace nodrava::host::vb {
namespace {

[[noreturn]] void overflow() { throw HostError(HostErrorCode::Overflow, "Overflow"); }
[[noreturn]] void typeMismatch() { throw HostError(HostErrorCode::TypeMismatch, "Type mismatch"); }

std::optional<double> parseNumber(std::string_view text) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    const char* begin = t.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

template <typename Int>
Int narrow(double value) {
    const double r = roundHalfEven(value);
    if (!std::isfinite(r) || r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        overflow();
    return static_cast<Int>(r);
}

}  // namespace

double roundHalfEven(double value) { return std::nearbyint(value); }  // default mode: to even

std::int16_t cInt(double value) { return narrow<std::int16_t>(value); }
std::int32_t cLng(double value) { return narrow<std::int32_t>(value); }

std::int16_t cInt(std::string_view text) { return cInt(cDbl(text)); }
std::int32_t cLng(std::string_view text) { return cLng(cDbl(text)); }

double cDbl(std::string_view text) {
    const auto v = parseNumber(text);
    if (!v) typeMismatch();
    return *v;
}

bool isNumeric(std::string_view text) { return parseNumber(text).has_value(); }

double val(std::string_view text) {
    std::string t = trim(text);
    const char* begin = t.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    return end == begin || !std::isfinite(v) ? 0.0 : v;
}

char decimalSeparator() {
    const std::lconv* lc = std::localeconv();
    return lc && lc->decimal_point && lc->decimal_point[0] ? lc->decimal_point[0] : '.';
}

std::string cStr(double value) {
    if (value == 0) return "0";  // no "-0"
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string out(buf, r.ptr);
    // Locale-free digits, then the user's separator in place of the point.
    if (const char sep = decimalSeparator(); sep != '.')
        for (char& ch : out)
            if (ch == '.') ch = sep;
    return out;
}

std::string trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return std::string(text.substr(b, e - b));
}

}  // namespace nodrava::host::vb
