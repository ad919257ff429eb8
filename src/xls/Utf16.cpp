#include "xls/Utf16.h"

namespace nodrava::xls {

std::u16string toUtf16(std::string_view s) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        char32_t cp = kReplacement;
        int extra = -1;
        if (b0 < 0x80) extra = 0, cp = b0;
        else if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F;
        else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F;
        else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07;
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            // One bad byte becomes one replacement; decoding resumes at the next byte.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

}  // namespace nodrava::xls
