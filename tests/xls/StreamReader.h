#pragma once
// Reads a saved workbook back at the level of its container and records.

#include <cstdint>
#include <string>
#include <vector>

namespace xlstest {

using Bytes = std::vector<std::uint8_t>;

struct Record {
    unsigned id = 0;
    std::size_t offset = 0;  // of the record's header in the stream
    Bytes data;
};

// The names of the compound file's streams and the bytes of "Workbook".
struct Container {
    std::vector<std::string> streams;
    Bytes workbook;
    Bytes classId;
};
Container readContainer(const std::string& path);
// The records up to the last EOF; padding after it is left out.
std::vector<Record> readRecords(const Bytes& stream);
// One member of a zip file (an .xlsx part).
std::string readZipMember(const std::string& path, const std::string& member);

inline unsigned u16At(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
inline std::uint32_t u32At(const Bytes& b, std::size_t at) {
    return u16At(b, at) | (std::uint32_t(u16At(b, at + 2)) << 16);
}

}  // namespace xlstest
