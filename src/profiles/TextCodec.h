#pragma once
// Text as the registry keeps it: UTF-16 little-endian code units. The rest of
// the system works in UTF-8; these are the only conversions between the two.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::profiles {

using Bytes = std::vector<std::uint8_t>;

// UTF-8 to UTF-16LE bytes (no terminator added). Invalid sequences become U+FFFD.
Bytes utf8ToUtf16le(std::string_view text);
// UTF-16LE bytes to UTF-8; an odd trailing byte is dropped, lone surrogates become U+FFFD.
std::string utf16leToUtf8(const std::uint8_t* data, std::size_t size);
inline std::string utf16leToUtf8(const Bytes& data) { return utf16leToUtf8(data.data(), data.size()); }
// Windows-1252 (the 8-bit text of old export files) to UTF-8.
std::string cp1252ToUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

// The form names are compared in: upper case, code point by code point, as the
// registry compares key and value names.
std::string foldName(std::string_view name);

}  // namespace nodrava::profiles
