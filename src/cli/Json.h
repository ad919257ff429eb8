#pragma once
// A small JSON writer for --json output: objects, arrays, strings, numbers,
// booleans and null, commas placed by the writer. Text is written as UTF-8
// with the characters JSON requires escaped.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nodrava::cli {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    ~JsonWriter();  // ends the document with a newline

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next member of the open object.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(long long n);
    JsonWriter& value(int n) { return value(static_cast<long long>(n)); }
    JsonWriter& value(long n) { return value(static_cast<long long>(n)); }
    JsonWriter& value(unsigned long n) { return value(static_cast<long long>(n)); }
    JsonWriter& value(double n);
    JsonWriter& value(bool b);
    JsonWriter& null();
    // A text, or null when there is none.
    JsonWriter& value(const std::optional<std::string>& text);

    template <typename T>
    JsonWriter& member(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

private:
    void beforeValue();

    std::ostream& out_;
    std::vector<bool> first_;  // per open container: no member written yet
    bool afterKey_ = false;
    bool wrote_ = false;
};

std::string jsonQuoted(std::string_view text);

}  // namespace nodrava::cli
