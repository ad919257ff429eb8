#pragma once
// The conversions the system's routines rely on, in one place: 16-bit and
// 32-bit integers that raise an overflow, rounding halves to even, and text to
// number. Every caller uses these; nobody rounds or narrows by hand.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nodrava::host::vb {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, -1.5 -> -2).
double roundHalfEven(double value);

// 16-bit integer; throws HostError 6 "Overflow" outside -32768..32767.
std::int16_t cInt(double value);
std::int16_t cInt(std::string_view text);  // also 13 "Type mismatch" for non-numbers
// 32-bit integer, same rules.
std::int32_t cLng(double value);
std::int32_t cLng(std::string_view text);
// A number from text, throws 13 for text that is not a number.
double cDbl(std::string_view text);

// Whether text reads as a number (blanks around it allowed; "" is not).
bool isNumeric(std::string_view text);
// The leading number of a text, 0 when it has none (never fails).
double val(std::string_view text);

// A number as text with up to 15 significant digits and the user's decimal
// separator, as cDbl reads it back ("1.5", "-0.25", "2"; "1,5" where the
// locale writes a comma).
std::string cStr(double value);
// The user's decimal separator ("." unless the locale says otherwise).
char decimalSeparator();

// Text with leading and trailing blanks removed.
std::string trim(std::string_view text);

}  // namespace nodrava::host::vb
