#include "cli/Json.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace nodrava::cli {

std::string jsonQuoted(std::string_view text) {
    std::string s = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': s += "\\\""; break;
            case '\\': s += "\\\\"; break;
            case '\n': s += "\\n"; break;
            case '\r': s += "\\r"; break;
            case '\t': s += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    s += buf;
                } else {
                    s += ch;
                }
        }
    }
    return s + "\"";
}

JsonWriter::~JsonWriter() {
    if (wrote_) out_ << '\n';
}

void JsonWriter::beforeValue() {
    wrote_ = true;
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ << ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ << '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    first_.pop_back();
    out_ << '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_ << '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    first_.pop_back();
    out_ << ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beforeValue();
    out_ << jsonQuoted(name) << ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    beforeValue();
    out_ << jsonQuoted(text);
    return *this;
}

JsonWriter& JsonWriter::value(long long n) {
    beforeValue();
    out_ << n;
    return *this;
}

JsonWriter& JsonWriter::value(double n) {
    beforeValue();
    if (!std::isfinite(n)) {
        out_ << "null";
        return *this;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", n);
    out_ << buf;
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    beforeValue();
    out_ << (b ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ << "null";
    return *this;
}

JsonWriter& JsonWriter::value(const std::optional<std::string>& text) { return text ? value(*text) : null(); }

}  // namespace nodrava::cli
