#pragma once
// Keys moved in and out in the registry editor's text formats: the version-5
// file ("Windows Registry Editor Version 5.00", UTF-16LE with a byte-order
// mark) and the older version-4 file ("REGEDIT4", 8-bit text). A planner who
// used the earlier Windows edition exports its key there and imports it here.

#include "profiles/RegistryStore.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nodrava::profiles {

// A file that cannot be read as an export: the line and what is wrong.
class RegFileError : public std::runtime_error {
public:
    RegFileError(std::size_t line, const std::string& what)
        : std::runtime_error(line ? "line " + std::to_string(line) + ": " + what : what), line_(line) {}
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

struct RegImportCount {
    std::size_t keys = 0;     // keys created or written
    std::size_t values = 0;   // values written
    std::size_t deleted = 0;  // keys and values removed by "[-KEY]" and "name"=-
};

enum class RegFormat { Version5, Version4 };

// "HKEY_CURRENT_USER\Software\..." (or HKCU\...) split into root and path.
std::pair<Root, std::string> parseFullKey(std::string_view fullKey);

// The key and everything below it, in the store's order. Throws RegFileError
// for a missing key, and for version 4 when a text cannot be written in 8 bits.
std::string exportRegText(Store& store, Root root, std::string_view path, RegFormat format);
void exportRegFile(Store& store, std::string_view fullKey, const std::filesystem::path& file,
                   RegFormat format = RegFormat::Version5);

// Parses the whole file first and applies it as one transaction: a malformed
// file imports nothing, and neither does one with a key outside the current
// user's root (the machine root is the administrator's, read-only here).
RegImportCount importRegText(Store& store, std::string_view bytes);
RegImportCount importRegFile(Store& store, const std::filesystem::path& file);

}  // namespace nodrava::profiles
