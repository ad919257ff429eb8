#pragma once
// Little-endian bytes of BIFF records, each an id, a length and its data.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nodrava::xls {

using Bytes = std::vector<std::uint8_t>;

// The most data one record may hold; longer data goes on in CONTINUE records.
inline constexpr std::size_t kMaxRecordData = 8224;

class RecordData {
public:
    RecordData& u8(unsigned v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    RecordData& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    RecordData& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    RecordData& f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
    }
    // The characters of a string: one byte each when every unit fits, else UTF-16LE.
    RecordData& chars(const std::u16string& s, bool wide, std::size_t from = 0,
                      std::size_t count = std::u16string::npos) {
        const std::size_t end = count == std::u16string::npos ? s.size() : from + count;
        for (std::size_t i = from; i < end; ++i) wide ? u16(s[i]) : u8(s[i]);
        return *this;
    }
    std::size_t size() const { return bytes.size(); }
    Bytes bytes;
};

// Whether a string needs two bytes per character.
inline bool needsWide(const std::u16string& s) {
    for (char16_t u : s)
        if (u > 0xFF) return true;
    return false;
}

class RecordStream {
public:
    // Appends a record; returns the offset of its header in the stream.
    std::size_t add(unsigned id, const RecordData& data) { return add(id, data.bytes); }
    std::size_t add(unsigned id, const Bytes& data) {
        const std::size_t at = bytes.size();
        put16(id);
        put16(static_cast<unsigned>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return at;
    }
    std::size_t add(unsigned id) { return add(id, Bytes{}); }
    void patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::size_t size() const { return bytes.size(); }
    Bytes bytes;

private:
    void put16(unsigned v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
};

}  // namespace nodrava::xls
