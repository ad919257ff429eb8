#pragma once
// Cell and sheet texts arrive as UTF-8 and are stored in the file as UTF-16.

#include <string>
#include <string_view>

namespace nodrava::xls {

// UTF-8 to UTF-16 code units; invalid sequences become U+FFFD.
std::u16string toUtf16(std::string_view utf8);

}  // namespace nodrava::xls
