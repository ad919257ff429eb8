#include "schedule/ShownText.h"

#include <algorithm>

namespace nodrava::schedule {

namespace {

void appendEscaped(std::string& out, unsigned char c) {
    static const char* hex = "0123456789abcdef";
    switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
    }
}

}  // namespace

std::string escapedText(std::string_view text) { return shownValue(text, std::string::npos); }

std::string shownValue(std::string_view text, std::size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit == std::string::npos ? text.size() : limit * 4) + 3);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool continuation = (c & 0xC0) == 0x80;
        if (!continuation) {
            if (characters == limit) {
                out += "\u2026";
                return out;
            }
            ++characters;
        }
        // C1 controls (U+0080..U+009F, UTF-8 C2 80..C2 9F) act on terminals too.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += "\\u00";
            static const char* hex = "0123456789abcdef";
            const auto d = static_cast<unsigned char>(text[++i]);
            out += hex[d >> 4];
            out += hex[d & 15];
            continue;
        }
        appendEscaped(out, c);
    }
    return out;
}

}  // namespace nodrava::schedule
